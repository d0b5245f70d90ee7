// A text box's limit in Shift-JIS bytes (what the server's fields hold), refusing also the
// characters that would break the summary line's fields (double quote, comma).
#pragma once

#include <QValidator>

namespace zephron::internet {

class ShiftJisLimit final : public QValidator {
  public:
    ShiftJisLimit(std::size_t maxBytes, QObject* parent);
    State validate(QString& input, int& position) const override;

  private:
    std::size_t maxBytes_;
};

}  // namespace zephron::internet
