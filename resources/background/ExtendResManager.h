#pragma once
// Fetches one extra resource file, described by id, to its local path. The map of
// descriptions starts empty; the owner fills it. Main thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "base/WebRequestDownload.h"
#include "engine/scene/Routine.h"

class ExtendResInfo {
public:
    enum class UpdateType { None = 0, Delete = 1, Update = 2 };

    std::string url;        // base address; the file's address is url + its file name
    std::string localPath;  // full path of the local file
    std::int64_t version = 0;
    std::string md5;
    UpdateType updateType = UpdateType::None;
};

class ExtendResManager : public MonoSingleton<ExtendResManager> {
public:
    std::map<std::string, ExtendResInfo> ExtendResInfoDic;

    // Fetches the id's file into the folder of its localPath; ends when the transfer ends,
    // whatever its result. An unknown id logs an error and ends at once.
    engine::Routine DownloadOne(std::string id, WebRequestDownload::UpdateCallback progress);
    // Would pair the lists by localPath; changes nothing.
    void MergeInfo(const std::vector<ExtendResInfo>& local, const std::vector<ExtendResInfo>& server);
};
