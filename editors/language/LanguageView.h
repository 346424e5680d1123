#pragma once

namespace talvor {

// The language views, each with its lexer and document type of the settings' styles.
enum class LanguageView { Css, JavaScript, Html, Xml, Jsp, Java };

} // namespace talvor
