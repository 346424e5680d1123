#pragma once

#include <cstdint>
#include <string>

// The root of every item of the project model: a display name, a file name and a path.
namespace talvor {

class AdmBase {
public:
    AdmBase() = default;
    AdmBase(const AdmBase&) = delete;
    AdmBase& operator=(const AdmBase&) = delete;
    virtual ~AdmBase() = default;

    virtual std::string getPath() const { return path_; }
    virtual void setName(const std::string& name) { name_ = name; }

    // Keeps the path; the name becomes its last component without extension, the file name the
    // last component ("demo" and "demo.cpj" for "/w/demo.cpj").
    void setFullPath(const std::string& path);

    const std::string& getName() const { return name_; }
    const std::string& getFileName() const { return fileName_; }

protected:
    std::string name_ = "Untitled";
    std::string fileName_;
    std::string path_;
};

// Whether a file time kept as one 64-bit value differs from the one given as two 32-bit halves.
bool fileTimeDiffers(std::uint64_t stored, std::uint32_t low, std::uint32_t high);

} // namespace talvor
