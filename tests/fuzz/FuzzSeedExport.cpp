// Writes the seeds of each fuzz target as raw files, one folder per target, for libFuzzer:
//   talvor_fuzz_seeds SOURCE_ROOT OUTPUT_FOLDER
#include "FuzzCorpus.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>

using namespace talvor;

// Returns 2 for a wrong argument count and 1 at the first seed that cannot be loaded or written;
// files written before that stay.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: talvor_fuzz_seeds SOURCE_ROOT OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        for (const std::string& target : fuzzTargetNames()) {
            const std::filesystem::path folder = std::filesystem::path(argv[2]) / target;
            std::filesystem::create_directories(folder);
            // Numbering restarts in each target's folder and follows the sorted seed order, so the
            // first file is seed-0000.
            int number = 0;
            for (const FuzzSeed& seed : loadFuzzSeeds(target, argv[1])) {
                char name[32];
                std::snprintf(name, sizeof name, "seed-%04d", number++);
                std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
                out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
                // Also catches a file that could not be opened, as the stream is then already in a
                // failed state.
                if (!out)
                    throw std::runtime_error("cannot write " + (folder / name).string());
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "talvor_fuzz_seeds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
