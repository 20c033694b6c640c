#pragma once
// Whether a text occurs anywhere in a text that grows at its end, answered
// in time of the text asked about, whatever has been appended: lists that
// name each thing once, where a name already contained in the list counts
// as named, stay linear however many names they take.
//
// It is the text's suffix automaton (the smallest automaton that accepts
// every piece of the text), built as the text grows: at most two states and
// three transitions per character appended.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace support {

class SubstringIndex {
 public:
  SubstringIndex();

  // Appends text to the text indexed.
  void append(std::string_view text);
  // Whether text occurs in the text indexed; the empty text always does.
  bool contains(std::string_view text) const;

 private:
  struct State {
    int32_t length = 0;  // the longest piece that reaches it
    int32_t link = -1;   // the state of its longest suffix reached otherwise
    int32_t edges = -1;  // its first transition, -1 for none
  };
  struct Edge {
    int32_t to = 0;
    int32_t next = -1;  // the state's next transition
    unsigned char c = 0;
  };

  // Where the state's transition on c leads, nullptr for none.
  const int32_t* target(int32_t state, unsigned char c) const;
  int32_t* target(int32_t state, unsigned char c) {
    return const_cast<int32_t*>(static_cast<const SubstringIndex*>(this)->target(state, c));
  }
  void add_edge(int32_t state, unsigned char c, int32_t to);
  int32_t new_state(int32_t length, int32_t link);
  void extend(unsigned char c);

  std::vector<State> states_;
  std::vector<Edge> edges_;
  // The first state leads on from every character: its transitions by
  // character, -1 for none (the others have a few each, in a list).
  std::array<int32_t, 256> first_;
  int32_t last_ = 0;  // the state of the whole text
};

}  // namespace support
