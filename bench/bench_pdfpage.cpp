// A PDF page becoming the board's background (the renderer drawing into the
// canvas's background image, as the canvas does on every fit and zoom),
// against poppler's own renderToImage of that page at that size. A4 pages
// both ways into 1280 x 720 and 1920 x 1080. The goal: at most 1.2 times
// poppler's time.

#include "IWhiteBroad.h"
#include "InterleavedRounds.h"
#include "QDrawFrame.h"
#include "QDrawView.h"

#include <poppler-qt5.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// A page with text, lines and filled shapes, like a converted slide.
QString makePage(const QString& path, QPageLayout::Orientation orientation)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10)));
    QPainter painter(&writer);
    const int w = writer.width(), h = writer.height();
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    for (int line = 0; line < 30; ++line)
        painter.drawText(QRect(0, line * h / 32, w, h / 32), Qt::AlignLeft,
                         QStringLiteral("Quarterly review, item %1: figures, risks and next steps").arg(line));
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(i * 9, 160, 220));
        painter.drawEllipse(QRect((i * 97) % w, (i * 151) % h, w / 12, h / 16));
        painter.drawLine(0, i * h / 40, w, (40 - i) * h / 40);
    }
    painter.end();
    return path;
}

void compareOne(const QString& file, QSize size, const char* label)
{
    QWidget host;
    WhiteBroad* board = CreateWhiteBroad(host.winId(), 0, "Bench");
    QDrawView* canvas = static_cast<QDrawFrame*>(board)->canvas();
    canvas->SetPageFile(0, 1, file);
    canvas->SetPage(0, 1);

    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(file));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    std::unique_ptr<Poppler::Page> page(document->page(0));
    const QSizeF points = page->pageSizeF();
    // The page fitted into the size, as the board shows it.
    const double scale = qMin(size.width() / points.width(), size.height() / points.height());
    const int dw = int(points.width() * scale), dh = int(points.height() * scale);

    const bench::Comparison c = bench::compare(
        21, [&] { canvas->ResizePage(size.width(), size.height()); },
        [&] {
            const QImage image = page->renderToImage(72.0 * dw / points.width(), 72.0 * dh / points.height());
            if (image.isNull())
                std::puts("poppler rendered nothing");
        });
    std::printf("  %-24s board %7.1f ms  poppler %7.1f ms  board/poppler %.2f (median of per-round ratios; goal <= 1.20)\n",
                label, c.candidateSeconds * 1e3, c.baselineSeconds * 1e3, c.ratio);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString portrait = makePage(dir.filePath("portrait.pdf"), QPageLayout::Portrait);
    const QString landscape = makePage(dir.filePath("landscape.pdf"), QPageLayout::Landscape);
    std::printf("PDF page to the board's background, 21 interleaved rounds:\n");
    compareOne(portrait, QSize(1280, 720), "A4 portrait, 1280x720");
    compareOne(landscape, QSize(1280, 720), "A4 landscape, 1280x720");
    compareOne(portrait, QSize(1920, 1080), "A4 portrait, 1920x1080");
    compareOne(landscape, QSize(1920, 1080), "A4 landscape, 1920x1080");
    return 0;
}
