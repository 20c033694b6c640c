#pragma once
// The receiving end of the hand-off: a "window" of another program that
// listens under its title.  Machine-control front ends (and the tests)
// create one to be found and sent CNC programs.
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class PeerWindow : public QObject {
  Q_OBJECT
 public:
  // What the peer does with a copy-data record; the result goes back to the sender.
  using CopyDataHandler = std::function<int64_t(uint64_t wparam, uint64_t dwData, const std::string& bytes)>;

  explicit PeerWindow(const std::string& title, QObject* parent = nullptr);
  ~PeerWindow() override;

  // Starts listening; false when the title is taken by a running peer.
  bool listen();
  void on_copy_data(CopyDataHandler handler) { handler_ = std::move(handler); }
  int show_requests() const { return show_requests_; }

  // The socket name of a title inside peer_dir().
  static QString socket_name(const std::string& title);

 private:
  void serve(class QLocalSocket* socket);

  std::string title_;
  QLocalServer server_;
  CopyDataHandler handler_;
  int show_requests_ = 0;
};

}  // namespace platform
