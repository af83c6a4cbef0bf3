#pragma once
// The pattern every built-in table follows: a row class Row (whose first member is the
// text `key`) derives from TemplateTable<Row> and supplies `static void BuildRows(
// std::vector<Row>&)`. Rows are built on first use, in their listed order, and live for
// the process; lookups hand out the shared rows read-only. Main thread only.
//
// Tem(keys...) joins the keys' text forms with ":"; Lis(keys...) returns the rows whose
// key followed by ":" starts with every given key followed by ":", so Lis("4") matches
// "4" and "4:x" but not "40".
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tables_detail {

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, bool>) {
        static_assert(!std::is_same_v<K, bool>, "table keys are numbers or texts");
        return {};
    } else if constexpr (std::is_same_v<K, char>) {
        return std::string(1, key);  // the character itself, not its code
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<long long>(key));
    } else {
        static_assert(std::is_convertible_v<const K&, std::string_view>, "table keys are numbers or texts");
        return std::string(std::string_view(key));
    }
}

}  // namespace tables_detail

// The table's map: rows by key, iterated in table order.
template <class Row>
class TemplateDic {
public:
    using const_iterator = typename std::vector<Row>::const_iterator;

    const Row* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second];
    }
    bool ContainsKey(const std::string& key) const { return index_.count(key) > 0; }
    std::size_t Count() const { return rows_.size(); }
    const std::vector<Row>& Rows() const { return rows_; }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }

private:
    template <class R>
    friend class TemplateTable;
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

template <class Row>
class TemplateTable {
public:
    static const TemplateDic<Row>& Dic() {
        if (msIsInit) return msData;
        msIsInit = true;
        std::vector<Row> built;
        Row::BuildRows(built);
        for (Row& row : built) {
            if (msData.index_.count(row.key)) continue;  // the first row of a key wins
            msData.index_.emplace(row.key, msData.rows_.size());
            msData.rows_.push_back(std::move(row));
        }
        return msData;
    }

    // The row of the joined key, or null (nothing is logged; the caller decides).
    template <class K, class... More>
    static const Row* Tem(const K& key, const More&... more) {
        std::string joined = tables_detail::KeyText(key);
        ((joined += ":", joined += tables_detail::KeyText(more)), ...);
        return Dic().Find(joined);
    }

    // A new list of the matching rows in table order; every row when no key is given.
    template <class... K>
    static std::vector<const Row*> Lis(const K&... keys) {
        std::string prefix;
        ((prefix += tables_detail::KeyText(keys), prefix += ":"), ...);
        std::vector<const Row*> result;
        for (const Row& row : Dic()) {
            if ((row.key + ":").starts_with(prefix)) result.push_back(&row);
        }
        return result;
    }

protected:
    static inline TemplateDic<Row> msData;
    static inline bool msIsInit = false;
};
