// The record check: decides whether a record was beaten and stores the new holder.
#include "CheckRecord.h"

#include "Game.h"
#include "RecordFile.h"
#include "RecordMessages.h"
#include "RecordName.h"
#include "RecordNumber.h"
#include "TForm3.h"

namespace tumblo {

void CheckRecord(const QString &pieceSetName, std::int32_t Lines, std::int32_t Score, TForm3 &Form3)
{
    QWidget *window = Form3.parentWidget();
    QByteArray BestLines, BestLinesName, BestScore, BestScoreName;
    if (!ReadRecordFile(BestLines, BestLinesName, BestScore, BestScoreName)) {
        if (!ResetRecordFile() && !ResetRecordFile()) {
            ShowWarning(window, QStringLiteral("读写文件失败,请检查磁盘"));
            return;
        }
        if (!ReadRecordFile(BestLines, BestLinesName, BestScore, BestScoreName))
            return;
    }

    const bool linesBeaten = ParseRecordNumber(BestLines) < Lines;
    const bool scoreBeaten = ParseRecordNumber(BestScore) < Score;
    if ((linesBeaten || scoreBeaten) && pieceSetName != QString::fromUtf8(kSetCustom)) {
        // Both beaten: the rows record's holder is proposed, and the one name serves both.
        const QByteArray name = AskRecordName(linesBeaten ? BestLinesName : BestScoreName, window);
        if (linesBeaten) {
            BestLines = RecordNumberText(Lines);
            BestLinesName = name;
        }
        if (scoreBeaten) {
            BestScore = RecordNumberText(Score);
            BestScoreName = name;
        }
        if (!WriteRecordFile(BestLines, BestLinesName, BestScore, BestScoreName))
            ShowWarning(window, QStringLiteral("写文件失败,请检查磁盘"));
    }
    Form3.exec();
}

} // namespace tumblo
