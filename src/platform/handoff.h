#pragma once
// Hand-off to other programs of this user: top-level "windows" of other
// programs are peers that listen on a local socket named after their title
// in a per-user runtime folder; a peer can be asked to show itself and be
// sent a copy-data record (a number and a block of bytes), and a program
// can be started with one argument, without a shell.
// Failures raise HandoffError; support::current_error() reports them as
// "File not found" for a program that does not exist and "Invalid procedure
// call or argument" for a peer that does not answer.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A failed hand-off: the program to start does not exist (ProgramNotFound),
// or a peer, a handle or the start was refused (Refused).  what() is the
// detail, empty when there is nothing to add to the kind.
struct HandoffError : std::runtime_error {
  enum class Kind { ProgramNotFound, Refused };
  HandoffError(Kind k, const std::string& detail) : std::runtime_error(detail), kind(k) {}
  Kind kind;
};

// Message numbers of the peer protocol.
constexpr uint32_t kMsgShowWindow = 0x18;
constexpr uint32_t kMsgCopyData = 74;

struct PeerInfo {
  int32_t handle;  // stable for the life of this process, never 0
  std::string title;
};

// The folder the peers listen in.
std::string peer_dir();

// The peers that answer, in a stable order.
std::vector<PeerInfo> list_peers();

// Asks a peer to show itself in its normal size and position.
void show_peer(int32_t handle);

// Sends the copy-data record (wparam, dwData and the bytes, cbData being
// their count) and waits until the peer has handled it; returns its answer.
int64_t send_copy_data(int32_t handle, uint64_t wparam, uint64_t dwData, const std::string& bytes);

// Starts program with argument as its one argument; no shell is involved,
// so blanks and shell characters in either are passed as they are.
void start_program(const std::string& program, const std::string& argument);

}  // namespace platform
