#pragma once

namespace talvor {

// One annotation written among a declaration's modifiers; the tree parser hands the records of a
// modifiers walk to the next declared symbol. The content of an annotation is not kept.
struct AnnotationRecord {};

} // namespace talvor
