#pragma once
// A list for frame-by-frame use that takes its backing arrays from a pool, one pool per
// element type, and gives them back when it grows, shrinks or is released. The pool keeps
// buckets of arrays by length, sorted; buckets whose length is not a power of two lose
// their arrays after 12,000 idle frames (one bucket checked per frame). Main thread only:
// the pool is static and has no lock.
#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace QZFramework {

// A small growable array: starts at 4 and doubles when full.
template <class T>
class BufferPoolNodeList {
public:
    std::vector<T> buffer;
    int size = 0;

    // An index outside 0..size-1 appends.
    void Add(const T& item) { Insert(size, item); }
    void Insert(int index, const T& item) {
        EnsureCapacity();
        if (index < 0 || index >= size) index = size;
        for (int i = size; i > index; --i) buffer[i] = buffer[i - 1];
        buffer[index] = item;
        ++size;
    }
    int Count() const { return size; }
    void EnsureCapacity() {
        if (buffer.empty()) buffer.resize(4);
        else if (size == static_cast<int>(buffer.size())) buffer.resize(buffer.size() * 2);
    }
};

template <class T>
class BetterList {
public:
    using Buffer = std::unique_ptr<T[]>;
    using CompareFunc = std::function<int(const T& left, const T& right)>;

    struct BufferPoolNode {
        int bufferLength = 0;
        long lastUsedFrame = 0;
        std::list<Buffer> bufferPool;  // free arrays of bufferLength
    };

    static constexpr int collectCondition = 12000;  // idle frames before a bucket is emptied

    BetterList() = default;
    BetterList(const BetterList&) = delete;
    BetterList& operator=(const BetterList&) = delete;
    ~BetterList() { Release(); }

    int size() const { return size_; }
    // Length of the backing array (0 without one).
    int capacity() const { return capacity_; }

    // Checked against the items in use: an index outside them is logged and reads (or
    // writes) a default slot that belongs to no item.
    T& operator[](int i) {
        if (i < 0 || i >= size_) return OutOfRange(i);
        return buffer_[i];
    }
    const T& operator[](int i) const {
        if (i < 0 || i >= size_) return const_cast<BetterList*>(this)->OutOfRange(i);
        return buffer_[i];
    }

    void Reserve(int capacity) {
        if (!buffer_ || capacity_ < capacity) ResizeBuffer(true, capacity);
    }
    // Keeps the array (and its contents) for reuse.
    void Clear() { size_ = 0; }
    void Release() {
        size_ = 0;
        RecycleBuffer(std::move(buffer_), capacity_);
        capacity_ = 0;
    }

    void Add(const T& item) {
        if (!buffer_ || size_ == capacity_) ResizeBuffer(true, size_ + 1);
        buffer_[size_++] = item;
    }
    void AddRange(const std::vector<T>* collection, int rangeCount) { InsertRange(size_, 0, collection, rangeCount); }
    void Insert(int index, const T& item) {
        if (!buffer_ || size_ == capacity_) ResizeBuffer(true, size_ + 1);
        if (index >= 0 && index < size_) {
            for (int i = size_; i > index; --i) buffer_[i] = std::move(buffer_[i - 1]);
            buffer_[index] = item;
            ++size_;
        } else {
            buffer_[size_++] = item;
        }
    }
    void InsertRange(int index, const std::vector<T>* collection, int rangeCount) {
        InsertRange(index, 0, collection, rangeCount);
    }
    // Copies up to rangeCount items of collection from collectionStartIndex into the list
    // at index. An index outside the list, or a start outside the collection, throws
    // std::out_of_range; the count is cut to what the collection holds after the start.
    void InsertRange(int index, int collectionStartIndex, const std::vector<T>* collection, int rangeCount) {
        if (!collection) return;
        const int available = static_cast<int>(collection->size());
        if (index < 0 || index > size_ || collectionStartIndex < 0 || collectionStartIndex > available)
            throw std::out_of_range("BetterList.InsertRange: index or start out of range");
        const int count = std::min(available - collectionStartIndex, rangeCount);
        if (count <= 0) return;
        Reserve(size_ + count);
        for (int i = size_ - 1; i >= index; --i) buffer_[i + count] = std::move(buffer_[i]);
        for (int i = 0; i < count; ++i) buffer_[index + i] = (*collection)[collectionStartIndex + i];
        size_ += count;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const {
        for (int i = 0; i < size_; ++i)
            if (buffer_[i] == item) return i;
        return -1;
    }
    bool Remove(const T& item) {
        if (!buffer_) return false;
        const int i = IndexOf(item);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    void RemoveAt(int index) {
        if (index < 0 || index >= size_) return;
        for (int i = index; i < size_ - 1; ++i) buffer_[i] = std::move(buffer_[i + 1]);
        --size_;
        buffer_[size_] = T{};
    }
    std::optional<T> Pop() {
        if (!buffer_ || size_ == 0) return std::nullopt;
        --size_;
        T item = std::move(buffer_[size_]);
        buffer_[size_] = T{};
        return item;
    }
    // A copy of the items (the backing array stays the list's, so it can never be handed
    // to another list while a caller holds it); none for an empty list.
    std::optional<std::vector<T>> ToArray() {
        Trim();
        if (size_ == 0) return std::nullopt;
        return std::vector<T>(buffer_.get(), buffer_.get() + size_);
    }
    void Trim() {
        if (size_ == 0) {
            Release();
        } else if (capacity_ > size_) {
            ResizeBuffer(false, size_);
        }
    }
    // Bubble sort over the items in use; equal items keep their order.
    void Sort(const CompareFunc& comparer) {
        int start = 0;
        bool changed = true;
        while (changed) {
            changed = false;
            for (int i = start; i < size_ - 1; ++i) {
                if (comparer(buffer_[i], buffer_[i + 1]) > 0) {
                    std::swap(buffer_[i], buffer_[i + 1]);
                    changed = true;
                } else if (!changed) {
                    start = std::max(0, i - 1);
                }
            }
        }
    }

    const T* begin() const { return buffer_.get(); }
    const T* end() const { return buffer_.get() + size_; }
    T* begin() { return buffer_.get(); }
    T* end() { return buffer_.get() + size_; }

    // --- the pool, for tests and benchmarks ---
    static int BucketCount() { return _bufferMap.Count(); }
    // Free arrays of exactly that length.
    static int FreeArrays(int length) {
        for (int i = 0; i < _bufferMap.size; ++i)
            if (_bufferMap.buffer[i]->bufferLength == length) return static_cast<int>(_bufferMap.buffer[i]->bufferPool.size());
        return 0;
    }
    // Forgets every bucket (each test starts from an empty pool).
    static void ResetPool() {
        _bufferMap = {};
        _invalidNode.clear();
        lastCleanFrame = -1;
        collectIndex = 0;
    }

private:
    Buffer buffer_;
    int capacity_ = 0;
    int size_ = 0;
    T outOfRange_{};

    static inline BufferPoolNodeList<std::shared_ptr<BufferPoolNode>> _bufferMap;
    static inline std::list<Buffer> _invalidNode;  // spare list nodes, their arrays moved out
    static inline long lastCleanFrame = -1;
    static inline int collectIndex = 0;

    T& OutOfRange(int i) {
        engine::Debug::LogError("BetterList: index " + std::to_string(i) + " outside " + std::to_string(size_) + " items");
        outOfRange_ = T{};
        return outOfRange_;
    }

    void ResizeBuffer(bool bExpand, int min) {
        int minLength, desired;
        if (!bExpand) {
            minLength = desired = min;
        } else {
            minLength = buffer_ ? std::max({capacity_ + 1, 32, min}) : std::max(32, min);
            desired = buffer_ ? std::max(capacity_ * 2, 32) : 32;
            if (desired < min) desired = (std::max(32, min) / 32 * 32) * 2;
        }
        std::shared_ptr<BufferPoolNode> node = GetCachedBufferPoolNode(minLength, desired, !bExpand);
        Buffer next;
        int length;
        if (!node->bufferPool.empty()) {
            next = std::move(node->bufferPool.front());
            // Keep the emptied list node for the next recycled array: no allocation once warm.
            _invalidNode.splice(_invalidNode.end(), node->bufferPool, node->bufferPool.begin());
            length = node->bufferLength;
        } else {
            length = desired;
            next = Buffer(new T[static_cast<std::size_t>(length)]());
        }
        for (int i = 0; i < size_; ++i) next[i] = std::move(buffer_[i]);
        RecycleBuffer(std::move(buffer_), capacity_);
        buffer_ = std::move(next);
        capacity_ = length;
    }

    // Index of the first bucket not shorter than length (the insertion point).
    static int LowerBound(int length) {
        int lo = 0, hi = _bufferMap.size;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (_bufferMap.buffer[mid]->bufferLength < length) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    }

    static std::shared_ptr<BufferPoolNode> GetCachedBufferPoolNode(int minLength, int desiredLength, bool bStrictLength) {
        CleanOldBuffer();
        std::shared_ptr<BufferPoolNode> found;
        if (_bufferMap.size > 0) {
            const int start = LowerBound(minLength);
            if (!bStrictLength) {
                for (int i = start; i < _bufferMap.size && !found; ++i)
                    if (!_bufferMap.buffer[i]->bufferPool.empty()) found = _bufferMap.buffer[i];
            } else if (start < _bufferMap.size && _bufferMap.buffer[start]->bufferLength == minLength) {
                found = _bufferMap.buffer[start];
            }
        }
        if (!found) {
            const int at = LowerBound(desiredLength);
            if (at < _bufferMap.size && _bufferMap.buffer[at]->bufferLength == desiredLength) {
                found = _bufferMap.buffer[at];
            } else {
                found = std::make_shared<BufferPoolNode>();
                found->bufferLength = desiredLength;
                _bufferMap.Insert(at, found);
            }
        }
        found->lastUsedFrame = engine::Time::frameCount();
        return found;
    }

    // Back to the bucket of exactly its length, cleared so no stale item outlives the list.
    static void RecycleBuffer(Buffer dirtyBuffer, int length) {
        if (!dirtyBuffer) return;
        for (int i = 0; i < length; ++i) dirtyBuffer[i] = T{};
        std::shared_ptr<BufferPoolNode> node = GetCachedBufferPoolNode(length, length, true);
        if (!_invalidNode.empty()) {
            node->bufferPool.splice(node->bufferPool.end(), _invalidNode, _invalidNode.begin());
            node->bufferPool.back() = std::move(dirtyBuffer);
        } else {
            node->bufferPool.push_back(std::move(dirtyBuffer));
        }
    }

    static void CleanOldBuffer() {
        const long now = engine::Time::frameCount();
        if (_bufferMap.size == 0 || lastCleanFrame == now) return;
        lastCleanFrame = now;
        if (collectIndex >= _bufferMap.size) collectIndex = 0;
        BufferPoolNode& node = *_bufferMap.buffer[collectIndex++];
        const int n = node.bufferLength;
        if ((n & (n - 1)) == 0) return;
        if (now - node.lastUsedFrame >= collectCondition) {
            node.bufferPool.clear();
            node.lastUsedFrame = now;
        }
    }
};

}  // namespace QZFramework
