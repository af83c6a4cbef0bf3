/*
 * Gathers facts about the machine from sysconf, uname and the engine and lays them out in two
 * shapes: Collect keys them by name in a JSON object, DeviceInfo returns them by position as
 * strings. Both go through SystemMemoryMb and Machine, which fall back to 0 and an empty string
 * when the system call fails. The graphics values are fixed text, not queried. The readings are
 * not cached, so each call takes them again.
 */
#include "services/tracking/CopperHearthProps.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/ui/Screen.h"

namespace {

long SystemMemoryMb() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // The product is taken in long long because the byte count can exceed a 32-bit long: 2097152
    // pages of 4096 bytes give 8192.
    return static_cast<long>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string Machine() {
    struct utsname u {};
    if (::uname(&u) != 0) return "";
    return u.machine;
}

}  // namespace

engine::Json CopperHearthProps::Collect() {
    std::string language = engine::SystemLanguageName(SettingReader::ScriptableObject()->Language);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    engine::Json props;
    props["$os"] = engine::Application::operatingSystem();
    props["$device_name"] = engine::Application::deviceModel();
    props["$device_model"] = engine::Application::deviceModel();
    props["$cpu_type"] = Machine();
    props["$memory"] = SystemMemoryMb();
    // The desktop draws through the software renderer; it reports no graphics memory.
    props["$gpu_name"] = "llvmpipe";
    props["$gpu_memory"] = 0;
    props["$gpu_type"] = "OpenGLCore";
    props["$gpu_version"] = "OpenGL 4.5";
    props["$language"] = language;
    props["$screen_width"] = engine::Screen::width();
    props["$screen_height"] = engine::Screen::height();
    return props;
}

std::string CopperHearthProps::FormatRuns(const std::vector<int>& formats) {
    std::string out;
    char buffer[32];
    for (std::size_t i = 0; i < formats.size();) {
        std::size_t j = i + 1;
        while (j < formats.size() && formats[j] == formats[j - 1] + 1) ++j;
        if (!out.empty()) out += "|";
        std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(formats[i]));
        out += buffer;
        // Here i is the run's first index and j the first one past it, so j - i is the length; the
        // list in DeviceInfo comes out as "1-5|7|9|D-8".
        if (j - i >= 2) {
            std::snprintf(buffer, sizeof buffer, "-%X", static_cast<unsigned>(j - i));
            out += buffer;
        }
        i = j;
    }
    return out;
}

engine::Args CopperHearthProps::DeviceInfo() {
    // The software renderer's texture formats: the uncompressed ones of the engine's list.
    static const std::vector<int> supported = {1, 2, 3, 4, 5, 7, 9, 13, 14, 15, 16, 17, 18, 19, 20};
    return engine::Args::Of(engine::Application::deviceModel(), engine::Application::operatingSystem(),
                            std::to_string(SystemMemoryMb()), std::string("llvmpipe"), std::string("0"),
                            std::string("OpenGLCore"), FormatRuns(supported), Machine().empty() ? std::string("8192|50|") : "8192|50|" + Machine());
}
