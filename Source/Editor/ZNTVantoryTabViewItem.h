#pragma once
// One tab of a ZNTVantoryTabView: an icon glyph before its label (the label's first
// character in the form), icons only in compact mode, and an optional red count badge.

#include "Platform/Observable.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QWidget;
class ZNTVantoryTabView;

class ZNTVantoryTabViewItem final : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(QString badgeString READ badgeString WRITE setBadgeString NOTIFY badgeStringChanged)
public:
    static constexpr float iconWidth = 12.0f;
    static constexpr float labelDefaultPadding = 6.0f;
    // 0 asks for the icon font's default size.
    static constexpr float iconFontSize = 0.0f;
    static inline const QString IconFontFamily = QStringLiteral("FontAwesome");

    ZNTVantoryTabViewItem(ZNTVantoryTabView *tabView, QWidget *view);

    ZNTVantoryTabView *tabView() const;
    // The page the tab shows.
    QWidget *view() const { return m_view; }
    // The page's "identifier" property, else its object name ("products", "newstips").
    QString identifier() const;
    QString label() const;
    void setLabel(const QString &label);
    QString toolTip() const;
    bool isSelected() const;

    // Splits the form's label into the icon glyph and the label; an empty label stays.
    void awakeFromNib();

    // The platform's size of the label widened by the icon, or the icon alone in compact mode.
    QSizeF sizeOfLabel(bool computeMin) const;
    void drawLabel(QPainter *painter, bool shouldTruncate, const QRectF &rect) const;
    // Draws the badge so that its rectangle ends at `point` (largest x and y).
    void drawBadgeImageWithText(QPainter *painter, const QString &text, const QPointF &point) const;
    // The text's size in the 10-point system font, widened by 8 and lowered by 2.
    static QSizeF badgeSizeForString(const QString &text);
    static QFont badgeFont();

    bool compactMode() const { return m_compactMode; }
    void setCompactMode(bool compact);
    QString iconString() const { return m_iconString; }
    void setIconString(const QString &icon) { m_iconString = icon; }
    QString badgeString() const { return m_badgeString; }
    // An empty text removes the badge; the tab is measured and drawn again.
    void setBadgeString(const QString &badge);

    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

signals:
    void badgeStringChanged(const QString &badge);

private:
    QPointer<ZNTVantoryTabView> m_tabView;
    QPointer<QWidget> m_view;
    bool m_compactMode = false;
    QString m_iconString;
    QString m_badgeString;
};
