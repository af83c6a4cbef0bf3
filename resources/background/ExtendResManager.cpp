/*
 * Looks up a resource by id, splits its local path into folder and file name, and hands both to a
 * web download that it awaits. The map must be filled before the call.
 */
#include "resources/background/ExtendResManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ExtendResManager, engine::Component) {}

engine::Routine ExtendResManager::DownloadOne(std::string id, WebRequestDownload::UpdateCallback progress) {
    const auto it = ExtendResInfoDic.find(id);
    if (it == ExtendResInfoDic.end()) {
        engine::Debug::LogError("ExtendResManager: no extend resource with id " + id);
        co_return;
    }
    const std::string localPath = it->second.localPath;
    // "data/x.bin" gives folder "data" and file "x.bin"; a path without a slash gives an empty
    // folder and is itself the file name.
    const std::size_t slash = localPath.rfind('/');
    const std::string fileName = slash == std::string::npos ? localPath : localPath.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : localPath.substr(0, slash);
    WebRequestDownload request(it->second.url);
    co_await request.StartYield(folder, fileName, 0, std::move(progress), nullptr, 0);
}

// Nothing reads a merged list yet, so the two lists are left as they are.
void ExtendResManager::MergeInfo(const std::vector<ExtendResInfo>&, const std::vector<ExtendResInfo>&) {}
