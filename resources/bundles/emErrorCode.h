#pragma once
// Error codes shared by the bundle managers and the hot-update downloaders.
#include <cstdint>

enum class emErrorCode : std::int32_t {
    None = 0,
    ParameterError = 1,
    TimeOut = 2,
    PreprocessError = 3,
    LoadMainManifestFailed = 101,
    LoadResourcesManiFestFailed = 102,
    LoadResourcesPackagesFailed = 103,
    LoadNewMainManifestFailed = 104,
    LoadNewResourcesManiFestFailed = 105,
    // Copying files into a pack's folder (first-run copy, hot-update install) failed; the
    // earlier install stays in use.
    CopyFilesFailed = 106,
    NotFindAssetBundle = 201,
    InvalidURL = 1001,
    ServerNoResponse = 1002,
    DownloadFailed = 1003,
    DownloadMainConfigFileFailed = 1004,
    DownloadAssetBundleFailed = 1005,
    InvalidPackageName = 2001,
};

const char* emErrorCodeName(emErrorCode code);
