#pragma once
#include <memory_resource>
#include <string>
#include <string_view>

namespace quorvel {

// The allocator of a definition's texts: memory from a resource, as a table gives its own
// (TextArena), or the heap. A copy of a text always goes to the heap, so that it never depends
// on the table it came from.
template <class T>
struct TextAllocator : std::pmr::polymorphic_allocator<T> {
    using std::pmr::polymorphic_allocator<T>::polymorphic_allocator;
    TextAllocator() = default;
    template <class U>
    TextAllocator(const TextAllocator<U>& other) noexcept : std::pmr::polymorphic_allocator<T>(other.resource()) {}
    TextAllocator select_on_container_copy_construction() const { return {}; }
};

// A text of a definition. Compared with, and appended to, the other strings of the system as
// they are; taking `std::u16string_view` serves both kinds where only the characters matter.
using TableText = std::basic_string<char16_t, std::char_traits<char16_t>, TextAllocator<char16_t>>;

inline bool operator==(const TableText& a, const std::u16string& b) {
    return std::u16string_view(a) == std::u16string_view(b);
}
inline std::u16string operator+(std::u16string a, const TableText& b) {
    a.append(b);
    return a;
}

}  // namespace quorvel
