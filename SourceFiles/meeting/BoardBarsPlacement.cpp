#include "BoardBarsPlacement.h"

#include <algorithm>

namespace BoardBarsPlacement {

QRect boardRoom(const QRect& board, const QRect& screen)
{
    if (board.isEmpty())
        return screen;
    if (screen.isEmpty())
        return board;
    return board & screen;
}

QVector<int> barWidths(const QVector<int>& wanted, const QVector<int>& least, int room)
{
    QVector<int> widths = wanted;
    int excess = -room;
    for (int w : wanted)
        excess += w;
    for (int i = widths.size() - 1; i >= 0 && excess > 0; --i) {
        const int floor = std::min(wanted[i], i < least.size() ? least[i] : 0);
        const int given = std::min(excess, widths[i] - floor);
        widths[i] -= given;
        excess -= given;
    }
    return widths;
}

QPoint keepInside(const QSize& size, const QPoint& at, const QRect& room)
{
    if (room.isEmpty())
        return at;
    const int x = std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width()));
    const int y = std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

} // namespace BoardBarsPlacement
