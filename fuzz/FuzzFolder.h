#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A private folder for the files one fuzzing process writes, removed when the process ends
// normally. It lives in memory (/dev/shm) where that exists, because the saves flush to disk and
// a real disk would slow every run down to the speed of fsync.
class FuzzFolder {
public:
    FuzzFolder() {
        std::string base = "/tmp";
        if (const char* env = std::getenv("VELMORA_FUZZ_TMP"))
            base = env;
        else if (std::filesystem::is_directory("/dev/shm"))
            base = "/dev/shm";
        std::string templ = base + "/velmora-fuzz-XXXXXX";
        if (!mkdtemp(templ.data()))
            std::abort();
        m_path = templ;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::string file(const std::string& name) const { return m_path + "/" + name; }

    std::string write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::string p = file(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out)
            std::abort();
        return p;
    }

private:
    std::string m_path;
};
