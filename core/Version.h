#pragma once

// The product's name and version, carried by every build as static strings.
namespace talvor {

inline constexpr char kProductName[] = "TALVOR Vare";
inline constexpr char kProductVersion[] = "1.1.0";

// "TALVOR Vare 1.1.0": the text shown in about boxes and written into generated files.
const char* productNameAndVersion();

} // namespace talvor
