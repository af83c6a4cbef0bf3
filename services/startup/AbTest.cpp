#include "services/startup/AbTest.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "native/QZNative.h"

namespace {

// The last six characters of the device id as a hexadecimal number; none when the id is
// shorter or those characters are not all hexadecimal digits.
bool DeviceNumber(const std::string& id, unsigned long& out) {
    if (id.size() < 6) return false;
    const std::string tail = id.substr(id.size() - 6);
    for (unsigned char c : tail) {
        if (!std::isxdigit(c)) return false;
    }
    out = std::strtoul(tail.c_str(), nullptr, 16);
    return true;
}

}  // namespace

void AbTest::InstallInit() {
    if (!IsOpenABTest) return;
    engine::PlayerPrefs::SetInt(MARK_KEY, 1);
}

void AbTest::LoginInit() {
    if (!IsOpenABTest || !ABTYPE.empty()) return;
    const bool counted = GroupNumProbability.size() == 1 && GroupNumProbability[0] >= 1.f;
    int group = 0;
    if (!IsGrouping()) {
        group = 0;
    } else if (engine::PlayerPrefs::GetInt(MARK_KEY, 0) != 0) {
        unsigned long u = 0;
        if (!DeviceNumber(TARVI::QZNative::Instance()->GetDeviceUID(), u)) {
            // Such a device cannot be placed; it stays ungrouped.
            engine::Debug::LogWarning("AbTest: the device id does not end in six hexadecimal digits; not grouped");
            return;
        }
        if (counted) {
            const int n = static_cast<int>(GroupNumProbability[0]);
            group = static_cast<int>(u % static_cast<unsigned long>(n));
        } else {
            const float r = static_cast<float>(u % 100) * 0.01f;
            float sum = 0;
            int found = -1;
            for (std::size_t i = 0; i < GroupNumProbability.size(); ++i) {
                sum += GroupNumProbability[i];
                if (r <= sum) {
                    found = static_cast<int>(i);
                    break;
                }
            }
            if (found < 0) return;
            group = found;
        }
    } else {
        // Installed before the grouping was on: one past the last real group.
        group = counted ? static_cast<int>(GroupNumProbability[0]) : static_cast<int>(GroupNumProbability.size());
    }
    ABTYPE = ASCIIToChar(97 + group);
    confVersion = std::to_string(group);
}

bool AbTest::IsGrouping() { return !Common::IsAuditPackage(); }

std::string AbTest::ASCIIToChar(int asciiCode) {
    if (asciiCode >= 97 && asciiCode <= 122) return std::string(1, static_cast<char>(asciiCode));
    return "a";
}

void AbTest::Reset() {
    IsOpenABTest = false;
    GroupNumProbability = {1.f};
    confVersion.clear();
    ABTYPE.clear();
}
