/*
 * Grows an automaton one byte at a time and answers a lookup by following one transition per byte
 * from state 0. States and edges refer to each other by index into two vectors, so growth of
 * either leaves the references valid. Each extension starts at last_, the state of the whole text
 * so far, and walks suffix links towards state 0.
 */
#include "support/substring_index.h"

namespace support {

SubstringIndex::SubstringIndex() {
  first_.fill(-1);
  // State 0 keeps link -1, which ends the suffix walks in extend.
  states_.push_back({});
}

const int32_t* SubstringIndex::target(int32_t state, unsigned char c) const {
  if (state == 0) return first_[c] >= 0 ? &first_[c] : nullptr;
  for (int32_t e = states_[static_cast<size_t>(state)].edges; e >= 0;) {
    const Edge& edge = edges_[static_cast<size_t>(e)];
    if (edge.c == c) return &edge.to;
    e = edge.next;
  }
  return nullptr;
}

// A transition the state does not have yet.
void SubstringIndex::add_edge(int32_t state, unsigned char c, int32_t to) {
  if (state == 0) {
    first_[c] = to;
    return;
  }
  State& s = states_[static_cast<size_t>(state)];
  edges_.push_back({to, s.edges, c});
  s.edges = static_cast<int32_t>(edges_.size()) - 1;
}

int32_t SubstringIndex::new_state(int32_t length, int32_t link) {
  states_.push_back({length, link, -1});
  return static_cast<int32_t>(states_.size()) - 1;
}

void SubstringIndex::extend(unsigned char c) {
  auto state = [this](int32_t k) -> State& { return states_[static_cast<size_t>(k)]; };
  const int32_t cur = new_state(state(last_).length + 1, 0);
  int32_t p = last_;
  for (; p >= 0 && !target(p, c); p = state(p).link) add_edge(p, c, cur);
  if (p >= 0) {
    const int32_t q = *target(p, c);
    // After "ab", adding another "b" finds q = 2 of length 2 from p = 0: 0 + 1 differs from 2, so
    // a clone of length 1 takes over "b".
    if (state(p).length + 1 == state(q).length) {
      state(cur).link = q;
    } else {
      // q also stands for pieces longer than the one through p: the
      // shorter ones get a state of their own, with q's transitions.
      const int32_t clone = new_state(state(p).length + 1, state(q).link);
      for (int32_t e = state(q).edges; e >= 0; e = edges_[static_cast<size_t>(e)].next) {
        // Taken by value, since add_edge appends to edges_ and may move its storage.
        const Edge copy = edges_[static_cast<size_t>(e)];
        add_edge(clone, copy.c, copy.to);
      }
      for (; p >= 0; p = state(p).link) {
        int32_t* to = target(p, c);
        if (!to || *to != q) break;
        *to = clone;
      }
      state(q).link = clone;
      state(cur).link = clone;
    }
  }
  last_ = cur;
}

void SubstringIndex::append(std::string_view text) {
  for (char c : text) extend(static_cast<unsigned char>(c));
}

bool SubstringIndex::contains(std::string_view text) const {
  int32_t at = 0;
  for (char c : text) {
    const int32_t* to = target(at, static_cast<unsigned char>(c));
    if (!to) return false;
    at = *to;
  }
  return true;
}

}  // namespace support
