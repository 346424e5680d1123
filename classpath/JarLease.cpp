#include "classpath/JarLease.h"

#include "classpath/JarReaderCache.h"

#include <utility>

namespace talvor {

JarLease::JarLease(JarLease&& other) noexcept
    : cache_(std::exchange(other.cache_, nullptr)), reader_(std::exchange(other.reader_, nullptr)) {}

JarLease& JarLease::operator=(JarLease&& other) noexcept {
    if (this != &other) {
        giveBack();
        cache_ = std::exchange(other.cache_, nullptr);
        reader_ = std::exchange(other.reader_, nullptr);
    }
    return *this;
}

JarLease::~JarLease() {
    giveBack();
}

void JarLease::giveBack() noexcept {
    if (cache_ != nullptr && reader_ != nullptr)
        cache_->releaseJar(std::exchange(reader_, nullptr));
    cache_ = nullptr;
}

} // namespace talvor
