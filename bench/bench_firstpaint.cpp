// The yardstick of the start-up benchmark: a minimal Qt window that prints
// the monotonic clock's milliseconds when it first paints, then quits.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class FirstPaint : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkGray);
        if (m_painted)
            return;
        m_painted = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first paint at %lld ms\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
