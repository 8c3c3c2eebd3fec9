#pragma once
// A vector argument of the maths module's library wrappers: contiguous, or a section of a
// larger array taken with a fixed stride. The wrappers hand the library contiguous copies and
// write results back through the view, so the caller sees them in place.
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace orfkv3 {

template <typename T>
class strided_array {
public:
    strided_array() = default;
    // A contiguous array.
    strided_array(std::span<T> values) : data_(values.data()), size_(values.size()), stride_(1) {}
    strided_array(std::vector<std::remove_const_t<T>>& values) : strided_array(std::span<T>(values)) {}
    strided_array(const std::vector<std::remove_const_t<T>>& values) requires std::is_const_v<T>
        : strided_array(std::span<T>(values)) {}
    // size elements starting at first, stride elements apart (stride at least 1).
    strided_array(T* first, std::size_t size, std::size_t stride)
        : data_(first), size_(size), stride_(stride == 0 ? 1 : stride) {}

    std::size_t size() const { return size_; }
    std::size_t stride() const { return stride_; }
    T& operator[](std::size_t i) const { return data_[i * stride_]; }

    // The first n elements as a contiguous copy (n at most size()).
    template <typename R = std::remove_const_t<T>>
    std::vector<R> gather(std::size_t n) const {
        std::vector<R> out(n);
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<R>((*this)[i]);
        return out;
    }
    // Writes the contiguous values back into the first values.size() elements.
    template <typename R>
    void scatter(const std::vector<R>& values) const {
        for (std::size_t i = 0; i < values.size(); ++i) (*this)[i] = static_cast<std::remove_const_t<T>>(values[i]);
    }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t stride_ = 1;
};

}  // namespace orfkv3
