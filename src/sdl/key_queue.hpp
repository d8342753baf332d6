#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "screen/key.hpp"

namespace conquest {

// The keys pressed and not yet taken by the game, oldest first. The capacity is fixed and far
// beyond what a fast typist fills during the longest pause; a key pressed while it is full is
// dropped, so the keys already waiting keep their order.
class KeyQueue {
 public:
  static constexpr std::size_t capacity = 256;

  // False (and the key dropped) when the queue is full.
  bool push(Key key) {
    if (size_ == capacity) return false;
    keys_[(first_ + size_) % capacity] = key;
    ++size_;
    return true;
  }
  std::optional<Key> pop() {
    if (size_ == 0) return std::nullopt;
    const Key key = keys_[first_];
    first_ = (first_ + 1) % capacity;
    --size_;
    return key;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::array<Key, capacity> keys_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace conquest
