#pragma once
// The text view inside the host's styled-text editor: a rich-text editor bindable as
// "attributedString", which keeps pasted and dropped pictures inside the text.

#include "Platform/StyledText.h"

#include <QTextEdit>

class RWStyledTextEditor final : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(StyledText attributedString READ attributedString WRITE setAttributedString NOTIFY
                   attributedStringChanged USER true)
public:
    explicit RWStyledTextEditor(QWidget *parent = nullptr);

    StyledText attributedString() const;
    void setAttributedString(const StyledText &text);
    // True while a text given through setAttributedString() is shown (no edit of the author).
    bool isShowingGivenText() const { return m_showingGivenText; }

    // Inserts the picture at the cursor; false (and nothing inserted) when the bytes are no
    // picture.
    bool insertPicture(const QByteArray &data);
    // The format without the link and the look the link gave it.
    static QTextCharFormat withoutLink(QTextCharFormat format);

    // The pictures the text shows: only those StyledText::pictureAt() finds. A pasted or stored
    // text may name any file of this machine, a device that never ends among them, which the
    // document would otherwise read whole; anything else shows as a missing picture.
    QVariant loadResource(int type, const QUrl &name) override;

signals:
    void attributedStringChanged();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Text typed right behind a link does not lengthen it.
    void leaveLinkAtItsEnd();
    // The pictures among the source's local files, in order.
    static QList<QByteArray> picturesOfFiles(const QMimeData *source);

    bool m_showingGivenText = false;
};
