/*
 * Lets separate processes find each other's windows and pass messages between them over local
 * sockets kept in one per-user or temporary directory. On the calling side, list_peers() asks each
 * socket it finds for a title and gives the ones that answer a handle; show_peer() and
 * send_copy_data() turn that handle back into a path, and each call opens its own connection and
 * blocks until the reply is complete. On the receiving side, a PeerWindow accepts connections
 * after listen() succeeds, and serve() answers from Qt signals. Both sides share the frame layout,
 * so it has to change in step.
 */
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <map>

#include "platform/gui/peer_window.h"
#include "platform/handoff.h"

namespace platform {
namespace {

// A request: message, wparam, dwData, byte count (little-endian), then the
// bytes.  The answer: the result, a byte count, then the bytes.
constexpr int kHeaderSize = 4 + 8 + 8 + 4;
constexpr int kAnswerSize = 8 + 4;
constexpr int kTimeoutMs = 5000;
// The request for a peer's title (as the window-text message).
constexpr uint32_t kMsgGetText = 0x0D;

// The fields sit at offsets 0, 4, 12 and 20, which serve() reads back by the same numbers. Three
// bytes of data therefore make a frame of 24 + 3 = 27 bytes.
QByteArray header(uint32_t msg, uint64_t wparam, uint64_t dwData, uint32_t count) {
  QByteArray h(kHeaderSize, '\0');
  qToLittleEndian(msg, h.data());
  qToLittleEndian(wparam, h.data() + 4);
  qToLittleEndian(dwData, h.data() + 12);
  qToLittleEndian(count, h.data() + 20);
  return h;
}

QByteArray answer(int64_t result, const std::string& bytes) {
  QByteArray a(kAnswerSize, '\0');
  qToLittleEndian(static_cast<qint64>(result), a.data());
  qToLittleEndian(static_cast<quint32>(bytes.size()), a.data() + 8);
  return a + QByteArray::fromStdString(bytes);
}

// Handles given out so far, by socket name.
std::vector<QString>& handle_names() {
  static std::vector<QString> names;
  return names;
}

// A handle is the name's position plus one, so 0 is never a valid handle. Names are only appended,
// which keeps earlier handles stable and gives a repeated name its old number. The numbers mean
// something only inside this process.
int32_t handle_of(const QString& name) {
  auto& names = handle_names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int32_t>(i + 1);
  }
  names.push_back(name);
  return static_cast<int32_t>(names.size());
}

QString socket_path(const QString& name) { return QDir(QString::fromStdString(peer_dir())).filePath(name); }

// Accepts only handles that handle_of() has already given out here, and throws before any
// connection is tried otherwise.
QString socket_path(int32_t handle) {
  const auto& names = handle_names();
  if (handle < 1 || static_cast<size_t>(handle) > names.size()) {
    throw HandoffError(HandoffError::Kind::Refused, "Invalid window handle " + std::to_string(handle));
  }
  return socket_path(names[handle - 1]);
}

struct Answer {
  int64_t result = 0;
  std::string bytes;
};

// Sends one request and waits for its answer.  A peer that cannot be reached
// or does not answer within timeout_ms is an error.
Answer request(const QString& path, uint32_t msg, uint64_t wparam, uint64_t dwData, const std::string& bytes,
               int timeout_ms = kTimeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(timeout_ms)) {
    throw HandoffError(HandoffError::Kind::Refused,
                       "The window does not answer: " + socket.errorString().toStdString());
  }
  QByteArray frame = header(msg, wparam, dwData, static_cast<uint32_t>(bytes.size()));
  frame.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
  socket.write(frame);
  QByteArray reply;
  // The size is tested against the fixed part first, so that the count at offset 8 is read only
  // once it has arrived. With a title of 5 bytes the reply is complete at 12 + 5 = 17 bytes.
  auto complete = [&reply] {
    return reply.size() >= kAnswerSize &&
           reply.size() >= kAnswerSize + static_cast<qsizetype>(qFromLittleEndian<quint32>(reply.constData() + 8));
  };
  while (!complete()) {
    if (!socket.waitForReadyRead(timeout_ms)) {
      throw HandoffError(HandoffError::Kind::Refused,
                         "The window did not handle the message: " + socket.errorString().toStdString());
    }
    reply += socket.readAll();
  }
  socket.disconnectFromServer();
  const auto count = qFromLittleEndian<quint32>(reply.constData() + 8);
  return {qFromLittleEndian<qint64>(reply.constData()), std::string(reply.constData() + kAnswerSize, count)};
}

}  // namespace

std::string peer_dir() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  const QString dir = base + "/ferrowen-windows";
  // Permissions are narrowed to the owner only when the directory is created here; an existing one
  // is left as it is.
  if (!QDir(dir).exists()) {
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  return dir.toStdString();
}

std::vector<PeerInfo> list_peers() {
  std::vector<PeerInfo> peers;
  const QDir dir(QString::fromStdString(peer_dir()));
  // QDir::System is needed because Qt counts sockets as system files, not regular ones. The
  // pattern matches the prefix that socket_name() puts on.
  const auto names = dir.entryList({"w-*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    try {
      // A shorter wait than the default keeps one silent socket from holding up the list for long.
      // The handle is assigned after the answer, so dead sockets get none.
      const Answer title = request(dir.filePath(name), kMsgGetText, 0, 0, {}, 500);
      peers.push_back({handle_of(name), title.bytes});
    } catch (const HandoffError&) {
      // left behind by a program that ended, or not answering: not a window
    }
  }
  return peers;
}

// The result is dropped, but an unreachable or silent peer still throws HandoffError.
void show_peer(int32_t handle) { request(socket_path(handle), kMsgShowWindow, 0, 1, {}); }

// Returns what the peer's handler returned, or 0 when the peer has no handler set.
int64_t send_copy_data(int32_t handle, uint64_t wparam, uint64_t dwData, const std::string& bytes) {
  return request(socket_path(handle), kMsgCopyData, wparam, dwData, bytes).result;
}

// The argument is passed as a single list element, so spaces in it do not split it. The program
// runs detached and outlives the caller.
void start_program(const std::string& program, const std::string& argument) {
  const QString exe = QString::fromStdString(program);
  if (program.empty() || !QFile::exists(exe)) throw HandoffError(HandoffError::Kind::ProgramNotFound, "");
  if (!QProcess::startDetached(exe, {QString::fromStdString(argument)})) {
    throw HandoffError(HandoffError::Kind::Refused, "Cannot start the program");
  }
}

// ---------------------------------------------------------------------------

PeerWindow::PeerWindow(const std::string& title, QObject* parent) : QObject(parent), title_(title) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is drained until it
    // returns null.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

PeerWindow::~PeerWindow() { server_.close(); }

// The name depends on the title alone, so two windows with equal titles compete for one socket,
// which listen() relies on. It has 2 + 20 = 22 characters whatever the title's length.
QString PeerWindow::socket_name(const std::string& title) {
  // Socket paths are short; the title itself is asked for when listing.
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha1);
  return "w-" + QString::fromLatin1(digest.toHex().left(20));
}

// Returns false when another window with this title accepts the connection, or when the server
// cannot be opened. The probe must come before removeServer(), which would otherwise delete the
// socket of a running peer.
bool PeerWindow::listen() {
  const QString path = socket_path(socket_name(title_));
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(200)) return false;
  QLocalServer::removeServer(path);  // a socket left behind by an ended program
  return server_.listen(path);
}

// Data may arrive in pieces or with several requests at once, so the unfinished rest is kept in a
// property of the socket, separately for each connection. If 30 bytes of a 24 + 10 byte request
// are there, the loop stops and the next readyRead continues from them.
void PeerWindow::serve(QLocalSocket* socket) {
  QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
  while (pending.size() >= kHeaderSize) {
    const auto msg = qFromLittleEndian<quint32>(pending.constData());
    const auto wparam = qFromLittleEndian<quint64>(pending.constData() + 4);
    const auto dwData = qFromLittleEndian<quint64>(pending.constData() + 12);
    const auto count = qFromLittleEndian<quint32>(pending.constData() + 20);
    if (pending.size() < kHeaderSize + static_cast<qsizetype>(count)) break;
    const std::string bytes(pending.constData() + kHeaderSize, count);
    pending.remove(0, kHeaderSize + static_cast<qsizetype>(count));
    int64_t result = 0;
    std::string text;
    if (msg == kMsgGetText) {
      text = title_;
      result = static_cast<int64_t>(text.size());
    } else if (msg == kMsgShowWindow) {
      ++show_requests_;
      result = 1;
    } else if (msg == kMsgCopyData && handler_) {
      result = handler_(wparam, dwData, bytes);
    }
    // Unknown messages are answered too, with 0 and no bytes, because the sender waits for a reply
    // to every request.
    socket->write(answer(result, text));
    socket->flush();
  }
  socket->setProperty("pending", pending);
}

}  // namespace platform
