// Ten thousand shape messages handed to the board by the engine's thread,
// stored by the canvas and drawn in one offscreen paint. The goal: within
// one second. The figure is the median of several rounds, each on a fresh
// board.

#include "IWhiteBroad.h"
#include "InterleavedRounds.h"
#include "QDrawFrame.h"
#include "QDrawView.h"
#include "ShapeMessage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Message
{
    std::string key;
    std::string bytes;
};

std::vector<Message> makeMessages(int count)
{
    std::vector<Message> out;
    for (int i = 0; i < count; ++i) {
        ShapeRecord r;
        r.docId = 0;
        r.page = 1;
        r.key = "Attendee" + std::to_string(i % 20) + ":" + std::to_string(10000000 + i);
        r.type = i % 6;
        r.x1 = (i * 7) % 90;
        r.y1 = (i * 13) % 90;
        r.x2 = r.x1 + 8;
        r.y2 = r.y1 + 6;
        r.width = 1 + i % 5;
        r.color = 0x20406080u + i;
        r.fill = i % 2;
        if (r.type == ShapeTypeText)
            r.text = "note " + std::to_string(i);
        if (r.type == ShapeTypePen) {
            for (int p = 0; p < 20; ++p)
                r.points.push_back({r.x1 + p * 0.4, r.y1 + (p % 5) * 1.2});
        }
        const msgpack::sbuffer b = ShapeMessage::encode(r);
        out.push_back({r.key, std::string(b.data(), b.size())});
    }
    return out;
}

double oneRound(const std::vector<Message>& messages)
{
    QWidget host;
    host.resize(1280, 760);
    WhiteBroad* board = CreateWhiteBroad(host.winId(), 0, "Bench");
    auto* frame = static_cast<QDrawFrame*>(board);
    frame->resize(1280, 760);
    host.show();
    QApplication::processEvents();
    QDrawView* canvas = frame->canvas();
    const ShapeMap& shapes = canvas->PageShapes(1);
    return bench::secondsOf([&] {
        std::thread engine([&] {
            for (const Message& m : messages)
                board->AddShape(0, m.key.c_str(), m.bytes.data(), int(m.bytes.size()));
        });
        while (size_t(shapes.size()) < messages.size())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        engine.join();
        QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
        canvas->render(&picture);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The board makes its cache folder under the base path: a temporary one,
    // so nothing is left beside the program.
    QTemporaryDir base;
    if (!base.isValid()) {
        std::fprintf(stderr, "bench_whiteboard_shapes: no temporary folder: %s\n", qPrintable(base.errorString()));
        return 1;
    }
    InitWhiteBroad((base.path() + QLatin1Char('/')).toUtf8().constData(), false);
    const std::vector<Message> messages = makeMessages(10000);
    std::vector<double> seconds;
    oneRound(messages);  // warm-up
    for (int i = 0; i < 7; ++i)
        seconds.push_back(oneRound(messages));
    std::printf("10000 shapes from the engine's thread, stored and painted once: %.3f s (median of 7; goal <= 1 s)\n",
                bench::median(seconds));
    return 0;
}
