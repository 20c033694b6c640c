// Build-time tool: turns the user manual (Markdown, docs/manual/manual.md)
// into "brolt_manual.pdf" with Qt's own PDF writer.
//
//   build_manual <manual.md> <output.pdf>
//
// Every chapter (a heading of level 1) starts a new page: page 1 is the
// title page, page 2 the contents, where the line "[contents]" becomes the
// list of chapters with the pages they start on.  Pages after the first
// carry their number at the foot.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <vector>

namespace {

struct Chapter {
  QString title;
  int page = 0;
};

constexpr const char* kContentsMark = "[contents]";

// Lengths of block formats and tab positions count in pixels of 1/96 inch;
// the page size counts in the writer's pixels.
qreal format_units(const QTextDocument& doc, qreal device_pixels) {
  return device_pixels * 96.0 / doc.documentLayout()->paintDevice()->logicalDpiX();
}

void format_document(QTextDocument& doc) {
  bool first_heading = true;
  bool title_page = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    if (f.headingLevel() == 1) {
      if (!first_heading) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        title_page = false;
      }
      first_heading = false;
    }
    QTextCursor c(b);
    if (title_page) {
      f.setAlignment(Qt::AlignHCenter);
      f.setTopMargin(format_units(doc, doc.pageSize().height() / 30));
      c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      QTextCharFormat big;
      big.setFontPointSize(b == doc.begin() ? 32 : 14);
      c.mergeCharFormat(big);
    }
    c.setBlockFormat(f);
  }
  // The title stands a quarter down its page (the first block of a page
  // gets no top margin, so an empty block above it holds the room).
  QTextCursor top(doc.begin());
  top.insertBlock();
  QTextBlockFormat room;
  room.setBottomMargin(format_units(doc, doc.pageSize().height() / 4));
  QTextCursor(doc.begin()).setBlockFormat(room);
  QTextCursor(doc.begin()).setBlockCharFormat(QTextCharFormat());
}

std::vector<Chapter> chapters_of(const QTextDocument& doc) {
  std::vector<Chapter> out;
  const qreal page_height = doc.pageSize().height();
  bool first = true;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() != 1) continue;
    if (first) {  // the title page
      first = false;
      continue;
    }
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    out.push_back({b.text(), static_cast<int>(top / page_height) + 1});
  }
  return out;
}

// Replaces the contents mark with one line per chapter (title, then the
// page at a right tab).
void fill_contents(QTextDocument& doc, const std::vector<Chapter>& chapters) {
  const QTextCursor found = doc.find(kContentsMark);
  if (found.isNull()) return;
  QTextBlockFormat f = found.block().blockFormat();
  const qreal width = format_units(doc, doc.pageSize().width() - 2 * doc.documentMargin());
  f.setTabPositions({QTextOption::Tab(width * 0.95, QTextOption::RightTab)});
  f.setTopMargin(4);
  f.setBottomMargin(4);
  QTextCursor c(found.block());
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  c.setBlockFormat(f);
  bool first = true;
  for (const auto& ch : chapters) {
    if (ch.title == "Contents") continue;
    if (!first) c.insertBlock(f);
    first = false;
    c.insertText(ch.title + "\t" + QString::number(ch.page));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: build_manual <manual.md> <output.pdf>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "build_manual: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(in.readAll());

  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(20, 18, 20, 22), QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle("Ferrowen Mill User Manual");
  writer.setCreator("Ferrowen Mill");
  const QRectF body = writer.pageLayout().paintRectPixels(writer.resolution());
  const qreal footer = writer.resolution() * 0.3;  // room for the page number
  const QSizeF page(body.width(), body.height() - footer);

  auto make = [&](QTextDocument& doc) {
    doc.documentLayout()->setPaintDevice(&writer);
    QFont font("DejaVu Sans");
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);
    doc.setPageSize(page);
    format_document(doc);
  };
  // First the pages the chapters fall on, then the contents with them: the
  // contents list has one line per chapter either way, so the pages stay.
  QTextDocument probe;
  make(probe);
  const std::vector<Chapter> chapters = chapters_of(probe);
  QTextDocument doc;
  make(doc);
  fill_contents(doc, chapters);
  if (chapters_of(doc).size() != chapters.size()) return 1;

  QPainter painter(&writer);
  QFont foot("DejaVu Sans");
  foot.setPointSizeF(9);
  const int pages = doc.pageCount();
  for (int p = 0; p < pages; ++p) {
    if (p > 0) writer.newPage();
    painter.save();
    painter.translate(0, -p * page.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, p * page.height(), page.width(), page.height());
    painter.setClipRect(ctx.clip);
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
    if (p > 0) {
      painter.setFont(foot);
      painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                       QString("Ferrowen Mill User Manual - page %1").arg(p + 1));
    }
  }
  return painter.end() ? 0 : 1;
}
