#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The program's user-visible texts by string id, from the current language: a loaded language
// module, or the table built into the program. Safe to call from any thread.
namespace talvor {

class LanguageModule;

// The text of the id in the current language; "???" when that language has none.
std::string loadResourceString(unsigned id);

// The text of the id with its "%s" replaced by `name` (the tables' older form of an insert).
std::string loadResourceStringWithName(unsigned id, std::string_view name);

// The text of the id used as a template for formatMessageString; "???" when there is none.
std::string formatResourceString(unsigned id, const std::vector<std::string>& inserts);

// The template with its inserts placed: "%1" to "%99" (an optional "!printf-format!" after the
// number is accepted and the text inserted as it is), "%%" a percent sign, "%n" a line break,
// "%t" a tab, "%r" a carriage return, "% ", "%." and "%!" the character itself, "%0" ends the text.
// An insert the caller did not give stays in the text as written.
std::string formatMessageString(std::string_view templateText, const std::vector<std::string>& inserts);

// Makes the module the current language; nullptr returns to the built-in table.
void setResourceModule(std::shared_ptr<const LanguageModule> module);
std::shared_ptr<const LanguageModule> resourceModule();

} // namespace talvor
