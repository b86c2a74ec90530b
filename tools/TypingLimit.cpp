#include "tools/TypingLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace tltools {
namespace {

// Accepts a text within the limit, or one no longer than the text before the
// change (deleting from an over-long text is always allowed). QLineEdit's
// setText does not validate, so a long text set by the program stays whole.
class LengthValidator final : public QValidator {
public:
    LengthValidator(QLineEdit* edit, int maxLength)
        : QValidator(edit), maxLength_(maxLength), lastLength_(edit->text().size()) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { lastLength_ = text.size(); });
    }

    // Before a program-set text: QLineEdit validates it before it reports the
    // change, and a text found invalid then would lift the limit.
    void allowLength(qsizetype length) { lastLength_ = std::max(lastLength_, length); }

    State validate(QString& input, int&) const override {
        return input.size() <= std::max<qsizetype>(maxLength_, lastLength_) ? Acceptable : Invalid;
    }

private:
    int maxLength_;
    qsizetype lastLength_;
};

// A memo has no validator: what a change added beyond the limit is taken
// out again at once, so a paste keeps the part that fits.
class MemoLimit final : public QObject {
public:
    static constexpr const char* kObjectName = "tracklark_memo_limit";

    MemoLimit(QPlainTextEdit* edit, int maxLength)
        : QObject(edit),
          edit_(edit),
          maxLength_(maxLength),
          lastLength_(edit->toPlainText().size()) {
        setObjectName(kObjectName);
        connect(edit->document(), &QTextDocument::contentsChange, this, &MemoLimit::changed);
    }

    void setWholeText(const QString& text) {
        lastLength_ = std::max(lastLength_, text.size());
        edit_->setPlainText(text);
        lastLength_ = edit_->toPlainText().size();
    }

private:
    void changed(int position, int, int added) {
        if (trimming_) return;
        const qsizetype length = edit_->toPlainText().size();
        const qsizetype excess = length - std::max<qsizetype>(maxLength_, lastLength_);
        if (excess > 0 && added > 0) {
            trimming_ = true;
            QTextCursor cursor(edit_->document());
            const int end = position + added;
            cursor.setPosition(std::max(position, end - int(excess)));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            trimming_ = false;
        }
        lastLength_ = edit_->toPlainText().size();
    }

    QPlainTextEdit* edit_;
    int maxLength_;
    qsizetype lastLength_;
    bool trimming_ = false;
};

}  // namespace

void LimitTyping(QLineEdit* edit, int maxLength) {
    edit->setValidator(new LengthValidator(edit, maxLength));
}

void LimitTyping(QPlainTextEdit* edit, int maxLength) {
    new MemoLimit(edit, maxLength);
}

void SetWholeText(QLineEdit* edit, const QString& text) {
    const auto validators = edit->findChildren<QValidator*>(Qt::FindDirectChildrenOnly);
    for (QValidator* validator : validators) {
        if (auto* limit = dynamic_cast<LengthValidator*>(validator))
            limit->allowLength(text.size());
    }
    edit->setText(text);
}

void SetWholeText(QPlainTextEdit* edit, const QString& text) {
    auto* child = edit->findChild<QObject*>(QLatin1StringView(MemoLimit::kObjectName),
                                            Qt::FindDirectChildrenOnly);
    if (child) {
        static_cast<MemoLimit*>(child)->setWholeText(text);
    } else {
        edit->setPlainText(text);
    }
}

}  // namespace tltools
