// SPDX-License-Identifier: GPL-3.0-or-later
// A panel with a caption drawn behind its children.
#pragma once

#include <QFrame>

namespace tumblo {

// A raised panel whose caption is painted centred under the child widgets, as a watermark.
class CaptionPanel : public QFrame
{
    Q_OBJECT
public:
    explicit CaptionPanel(const QString &caption, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace tumblo
