#pragma once
// A gzip writer (RFC 1952) over an output stream whose header carries a file name and a
// comment. Raw deflate at the default level with a 4096-byte buffer unless given. Misuse
// (a level outside 0..9, a write after Finish) logs one error and returns false.
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class GZipOutputStreamWithName {
public:
    // Header 0: nothing written; Footer 1: header written, data may follow; Finished 2:
    // trailer written; Closed 3: disposed.
    enum class OutputState { Header = 0, Footer = 1, Finished = 2, Closed = 3 };

    // The stream is not owned: Dispose leaves it open.
    explicit GZipOutputStreamWithName(std::ostream& baseStream, int bufferSize = 4096);
    // The stream is owned and closed (destroyed) by Dispose.
    explicit GZipOutputStreamWithName(std::unique_ptr<std::ostream> baseStream, int bufferSize = 4096);
    ~GZipOutputStreamWithName();
    GZipOutputStreamWithName(const GZipOutputStreamWithName&) = delete;
    GZipOutputStreamWithName& operator=(const GZipOutputStreamWithName&) = delete;

    // ASCII texts written into the header; set them before the first write.
    void SetFileName(const std::string& name) { fileName_ = name; }
    const std::string& FileName() const { return fileName_; }
    void SetComment(const std::string& comment) { comment_ = comment; }
    const std::string& Comment() const { return comment_; }

    bool SetLevel(int level);
    int GetLevel() const { return level_; }

    bool Write(const void* data, std::size_t length);
    bool Write(const std::string& data) { return Write(data.data(), data.size()); }
    bool Finish();
    void Dispose();

    OutputState state() const { return state_; }
    // The base stream failed (a write error).
    bool failed() const { return failed_; }

private:
    bool WriteHeader();
    bool Deflate(int flush);
    void Emit(const void* data, std::size_t length);

    std::ostream* out_ = nullptr;
    std::unique_ptr<std::ostream> owned_;
    std::string fileName_;
    std::string comment_;
    int level_ = Z_DEFAULT_COMPRESSION;
    z_stream zs_{};
    bool zsReady_ = false;
    std::vector<unsigned char> buffer_;
    std::uint32_t crc_ = 0;
    std::uint32_t size_ = 0;
    OutputState state_ = OutputState::Header;
    bool failed_ = false;
};
