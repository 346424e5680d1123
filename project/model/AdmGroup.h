#pragma once

#include "project/model/AdmBase.h"

#include <memory>
#include <string>
#include <vector>

// The workspace's files opened from outside every project (kind 1), one item per path.
namespace talvor {

class AdmFile;

class AdmGroup : public AdmBase {
public:
    AdmGroup();
    ~AdmGroup() override;

    const std::vector<std::unique_ptr<AdmFile>>& getFiles() const { return files_; }
    // The item of the path, created when the group has none.
    AdmFile& addFile(const std::string& path);
    AdmFile* findFile(const std::string& path) const;
    // Deletes the item; false when the group does not hold it.
    bool removeFile(const AdmFile& file);

private:
    std::vector<std::unique_ptr<AdmFile>> files_;
};

} // namespace talvor
