#include "meetingclientboard.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "IWhiteBroad.h"
#include "LaunchParams.h"
#include "QDrawBase.h"
#include "QDrawFrame.h"
#include "QDrawView.h"
#include "Utilities.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

struct MeetingClientBoard::Listener : wbListener
{
    explicit Listener(Say say) : say(std::move(say)) {}
    void OnUploadProgress(int, qint64, qint64) override {}
    void OnUploadResult(int, int, wb_file) override {}
    void OnFileDeleted(int, int) override {}
    void OnFullScreen(bool) override {}
    void OnDragEnter(QDragEnterEvent*) override {}
    void OnDropDataWidget() override {}
    void OnDragDataWidget() override {}
    void OnShapeChanged(int, const char* key, const char*, int) override
    {
        say(QStringLiteral("drawn ") + QString::fromUtf8(key));
    }
    Say say;
};

MeetingClientBoard::MeetingClientBoard(Say say)
    : m_say(std::move(say)),
      m_host(new QWidget),
      m_listener(new Listener(m_say))
{
    InitWhiteBroad(appDirPath.toUtf8().constData(), false);
    m_host->resize(820, 640);
    m_board = CreateWhiteBroad(m_host->winId(), 0, getNickName().toUtf8().constData());
    m_frame = static_cast<QDrawFrame*>(m_board);
    m_board->SetListener(m_listener.get());
    m_board->SetWorkMode(1);
    m_board->SetUserID(getThirdId());
    if (CMeetingSession* session = getMeetingSession())
        session->SetWhiteBoard(m_board);
    m_board->ShowFullScreen(true);
    m_board->SetSkin(WBSkinPlain);
    m_frame->resize(m_host->size());
    m_frame->show();
    m_host->show();
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { report(); });
    poll->start(100);
}

MeetingClientBoard::~MeetingClientBoard() = default;

bool MeetingClientBoard::command(const QString& line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '));
    if (words.value(0) == QLatin1String("undo")) {
        m_frame->canvas()->OnUndo();
        return true;
    }
    if (words.value(0) == QLatin1String("draw") && words.size() == 6 && words.at(1) == QLatin1String("line")) {
        draw(QDrawView::ToolLine, words.at(2).toDouble(), words.at(3).toDouble(), words.at(4).toDouble(),
             words.at(5).toDouble());
        return true;
    }
    return false;
}

void MeetingClientBoard::draw(int tool, double x1, double y1, double x2, double y2)
{
    QDrawView* canvas = m_frame->canvas();
    emit m_frame->activated(tool);
    auto at = [canvas](double x, double y) {
        return QPoint(qRound(canvas->width() * x / 100), qRound(canvas->height() * y / 100));
    };
    auto send = [canvas](QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, at(x1, y1), Qt::LeftButton);
    send(QEvent::MouseMove, at(x2, y2), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(x2, y2), Qt::NoButton);
}

void MeetingClientBoard::report()
{
    QDrawView* canvas = m_frame->canvas();
    const ShapeMap& shapes = canvas->PageShapes(canvas->currentPageKey());
    for (auto it = shapes.constBegin(); it != shapes.constEnd(); ++it) {
        const bool shown = it.value()->isVisible();
        const auto known = m_reported.constFind(it.key());
        if (known != m_reported.constEnd() && known.value() == shown)
            continue;
        m_reported.insert(it.key(), shown);
        m_say(QStringLiteral("shape %1 %2").arg(it.key(), shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }
}
