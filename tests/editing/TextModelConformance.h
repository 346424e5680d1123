#pragma once

#include "editing/TextModel.h"

#include <functional>
#include <memory>
#include <string_view>

namespace talvor {

// One table of expectations every text model meets, run on the in-memory model and on the model over
// the editing control, so that algorithms tested headless behave the same on the control.
using TextModelFactory = std::function<std::unique_ptr<TextModel>(std::string_view text)>;
void checkTextModelConformance(const TextModelFactory& make);

} // namespace talvor
