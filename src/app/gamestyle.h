#pragma once

#include <QProxyStyle>

// Fusion, the one look the game has on every desktop. The menu bar asks for
// its overflow arrow as soon as it is built, and reading that picture loads
// every image plug-in; the arrow shows only on a menu bar too narrow for its
// menus, which this fixed window never has, so the arrow is read when it is
// first drawn. The standard boxes' OK and Cancel buttons show Qt's own
// pictures on every desktop, read without the icon theme or the image
// plug-ins.
class GameStyle : public QProxyStyle
{
public:
    GameStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    // Made the first time a box asks and handed to every box after it: Qt
    // caches an icon's pictures under the icon's own key, so an icon made
    // anew for each box would leave one more picture in the cache per box.
    mutable QIcon m_okIcon;
    mutable QIcon m_cancelIcon;
};
