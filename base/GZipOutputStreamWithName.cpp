/*
 * Builds one gzip member by hand around zlib's raw deflate. The first Write, or Finish if nothing
 * was written, sends the header and starts deflate; Write then updates the checksum and size and
 * passes the input through Deflate, which hands each filled buffer to Emit. Finish drains deflate
 * and adds the trailer, and Dispose runs Finish before letting go of the stream. A stream error is
 * remembered in failed_, which is never cleared, so later calls that reach their final return
 * report false.
 */
#include "base/GZipOutputStreamWithName.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

GZipOutputStreamWithName::GZipOutputStreamWithName(std::ostream& baseStream, int bufferSize)
    : out_(&baseStream), buffer_(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 4096)) {}

// out_ is declared before owned_, so get() runs before the move empties baseStream.
GZipOutputStreamWithName::GZipOutputStreamWithName(std::unique_ptr<std::ostream> baseStream, int bufferSize)
    : out_(baseStream.get()), owned_(std::move(baseStream)),
      buffer_(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 4096)) {}

GZipOutputStreamWithName::~GZipOutputStreamWithName() { Dispose(); }

// Before the header is written the level is only stored, and deflateInit2 picks it up later; once
// deflate runs, a new level has to be switched in the live stream.
bool GZipOutputStreamWithName::SetLevel(int level) {
    if (level < 0 || level > 9) {
        engine::Debug::LogError("Compression level must be 0-9");
        return false;
    }
    if (zsReady_ && level != level_) {
        // Data already taken in is deflated at the old level and written out first; only
        // then does the level change, with room for whatever deflateParams still emits.
        zs_.next_in = nullptr;
        zs_.avail_in = 0;
        if (!Deflate(Z_BLOCK)) return false;
        zs_.next_out = buffer_.data();
        zs_.avail_out = static_cast<uInt>(buffer_.size());
        const int rc = deflateParams(&zs_, level, Z_DEFAULT_STRATEGY);
        // What deflate produced is the buffer size less the room left: 4096 with 4000 left means
        // 96 bytes.
        Emit(buffer_.data(), buffer_.size() - zs_.avail_out);
        if (rc != Z_OK) {
            engine::Debug::LogError("gzip: the compression level cannot change now; kept at " + std::to_string(level_));
            return false;
        }
    }
    level_ = level;
    return !failed_;
}

void GZipOutputStreamWithName::Emit(const void* data, std::size_t length) {
    if (!out_ || length == 0) return;
    out_->write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
    if (!*out_) failed_ = true;
}

bool GZipOutputStreamWithName::WriteHeader() {
    // Seconds since 1970 of the local clock's current date and time, as the header's
    // modification time.
    const std::int64_t localSeconds = engine::WallClock::NowUnixSeconds() + engine::WallClock::UtcOffsetSeconds();
    const auto mtime = static_cast<std::uint32_t>(localSeconds);
    // Gzip magic, method 8 (deflate), flags, four time bytes, extra flags, and 0xFF for an unknown
    // system.
    unsigned char header[10] = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0x00, 0xFF};
    if (!fileName_.empty()) header[3] |= 0x08;
    if (!comment_.empty()) header[3] |= 0x10;
    // Least significant byte first, whatever the host order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<unsigned char>(mtime >> (8 * i));
    Emit(header, sizeof header);
    // Name comes before comment, as the format orders them; the extra byte is the terminating zero
    // that ends each text.
    if (!fileName_.empty()) Emit(fileName_.c_str(), fileName_.size() + 1);
    if (!comment_.empty()) Emit(comment_.c_str(), comment_.size() + 1);
    // Negative window bits give raw deflate, without zlib's own header and trailer, since this
    // class writes the gzip ones.
    if (deflateInit2(&zs_, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        engine::Debug::LogError("gzip: deflate could not start");
        return false;
    }
    zsReady_ = true;
    crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    state_ = OutputState::Footer;
    return true;
}

bool GZipOutputStreamWithName::Deflate(int flush) {
    int rc;
    do {
        zs_.next_out = buffer_.data();
        zs_.avail_out = static_cast<uInt>(buffer_.size());
        rc = deflate(&zs_, flush);
        if (rc == Z_STREAM_ERROR) {
            engine::Debug::LogError("gzip: deflate failed");
            return false;
        }
        // A full buffer may mean more output is waiting, so deflate is called again with an empty
        // one; finishing also goes on until zlib reports the end of the stream.
        Emit(buffer_.data(), buffer_.size() - zs_.avail_out);
    } while (zs_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    return true;
}

bool GZipOutputStreamWithName::Write(const void* data, std::size_t length) {
    if (state_ == OutputState::Finished || state_ == OutputState::Closed) {
        engine::Debug::LogError("Write not permitted in current state");
        return false;
    }
    if (state_ == OutputState::Header && !WriteHeader()) return false;
    const auto* p = static_cast<const Bytef*>(data);
    while (length > 0) {
        // zlib counts input in a uInt, so large input goes in pieces of at most 1 GiB: 2.5 GiB
        // takes three rounds.
        const uInt n = length > (1u << 30) ? (1u << 30) : static_cast<uInt>(length);
        crc_ = static_cast<std::uint32_t>(crc32(crc_, p, n));
        // Counts uncompressed bytes modulo 2^32, as the trailer wants: 5 GiB is recorded as 1 GiB.
        size_ += n;
        zs_.next_in = const_cast<Bytef*>(p);
        zs_.avail_in = n;
        if (!Deflate(Z_NO_FLUSH)) return false;
        p += n;
        length -= n;
    }
    return !failed_;
}

bool GZipOutputStreamWithName::Finish() {
    if (state_ == OutputState::Finished || state_ == OutputState::Closed) return true;
    if (state_ == OutputState::Header && !WriteHeader()) return false;
    zs_.next_in = nullptr;
    zs_.avail_in = 0;
    if (!Deflate(Z_FINISH)) return false;
    deflateEnd(&zs_);
    zsReady_ = false;
    unsigned char trailer[8];
    for (int i = 0; i < 4; ++i) {
        trailer[i] = static_cast<unsigned char>(crc_ >> (8 * i));
        trailer[4 + i] = static_cast<unsigned char>(size_ >> (8 * i));
    }
    Emit(trailer, sizeof trailer);
    if (out_) out_->flush();
    state_ = OutputState::Finished;
    return !failed_;
}

void GZipOutputStreamWithName::Dispose() {
    if (state_ == OutputState::Closed) return;
    // Finish still writes to the stream, so it must come before owned_ is released. If it fails
    // after deflate started, zsReady_ stays set and the zlib state is freed below.
    Finish();
    if (zsReady_) {
        deflateEnd(&zs_);
        zsReady_ = false;
    }
    state_ = OutputState::Closed;
    owned_.reset();
    out_ = nullptr;
}
