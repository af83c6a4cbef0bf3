/*
 * Creates the benchmark inputs in a temporary folder of this process. Each getter builds its data
 * on the first call through a function-local static and returns the same path afterwards; getters
 * call one another, so asking for the packed file also creates the plain one. Remove deletes the
 * folder but the statics keep their paths, so it belongs after the last use.
 */
#include "bench/base/BenchInputs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/CryptUtils.h"
#include "base/ZipHelper.h"

namespace fs = std::filesystem;

namespace {

// The same seed gives the same text, so runs compare equal data. One round adds at most 13 bytes,
// so the text stays within the 64 spare bytes until it is cut to size.
std::string MixedText(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    static const char* words[] = {"marrow", "vale", "runner", "love", "coin", "outfit", "pet", "door", "valve", "finish"};
    std::string s;
    s.reserve(size + 64);
    while (s.size() < size) {
        s += words[rng() % 10];
        s += ' ';
        s += std::to_string(rng() % 100000);
        s += (rng() % 8 == 0) ? '\n' : ' ';
    }
    s.resize(size);
    return s;
}

}  // namespace

const std::string& BenchInputs::Folder() {
    static const std::string folder = [] {
        // The process id keeps simultaneous runs apart.
        fs::path p = fs::temp_directory_path() / ("mvbench-base-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p.string();
    }();
    return folder;
}

const std::string& BenchInputs::BigFile() {
    static const std::string path = [] {
        std::string p = Folder() + "/big.bin";
        std::ofstream out(p, std::ios::binary);
        // 64 blocks of 1 MiB, each with its own seed, so that no block simply repeats another.
        for (unsigned i = 0; i < 64; ++i) out << MixedText(1 << 20, i);
        return p;
    }();
    return path;
}

const std::string& BenchInputs::BigLzma() {
    static const std::string path = [] {
        std::string p = Folder() + "/big.bin.lzma";
        CryptUtils::CompressFileLZMA(BigFile(), p);
        return p;
    }();
    return path;
}

const std::string& BenchInputs::ManyEntryZip() {
    static const std::string path = [] {
        const fs::path src = fs::path(Folder()) / "many";
        for (int i = 0; i < 2000; ++i) {
            // Spreads 2000 files over d0 to d19, 100 in each; sizes run from 4096 to 7168 bytes in
            // steps of 512.
            const fs::path f = src / ("d" + std::to_string(i % 20)) / ("entry" + std::to_string(i) + ".txt");
            fs::create_directories(f.parent_path());
            std::ofstream(f, std::ios::binary) << MixedText(4096 + (i % 7) * 512, 1000 + i);
        }
        std::string p = Folder() + "/many.zip";
        ZipHelper::CreateZip(src.string(), p);
        return p;
    }();
    return path;
}

const std::string& BenchInputs::SmallFilesFolder() {
    static const std::string folder = [] {
        const fs::path dir = fs::path(Folder()) / "small";
        fs::create_directories(dir);
        for (int i = 0; i < 2000; ++i) {
            std::ofstream(dir / ("file" + std::to_string(i) + ".txt"), std::ios::binary) << MixedText(4096 + (i % 7) * 512, 5000 + i);
        }
        return dir.string();
    }();
    return folder;
}

const std::vector<std::string>& BenchInputs::SmallFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        // Names are rebuilt instead of listed, so they must match those written in
        // SmallFilesFolder.
        for (int i = 0; i < 2000; ++i) out.push_back(SmallFilesFolder() + "/file" + std::to_string(i) + ".txt");
        return out;
    }();
    return files;
}

// Python expands the pattern, since the single quotes sit inside the shell's double quotes; a
// plain path matches itself.
std::string BenchInputs::PythonCrc32Command(const std::string& pathsPattern) {
    return "python3 -c \"import glob, zlib\n"
           "for p in sorted(glob.glob('" + pathsPattern + "')):\n"
           "    c = 0\n"
           "    with open(p, 'rb') as f:\n"
           "        while True:\n"
           "            b = f.read(1 << 20)\n"
           "            if not b: break\n"
           "            c = zlib.crc32(b, c)\n"
           "\" > /dev/null";
}

void BenchInputs::Remove() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}
