/*
 * Validates a text box as it is typed. Text that holds a double quote or comma, or that is longer
 * than maxBytes_ as measured by ShiftJisLength, is Invalid, so the box keeps its former text.
 */
#include "internet/ui/shift_jis_limit.h"

#include "internet/model/net_ranking_files.h"

namespace zephron::internet {

ShiftJisLimit::ShiftJisLimit(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State ShiftJisLimit::validate(QString& input, int& /*position*/) const {
    if (input.contains(QLatin1Char('"')) || input.contains(QLatin1Char(',')))
        return Invalid;
    return ShiftJisLength(input.toStdString()) <= maxBytes_ ? Acceptable : Invalid;
}

}  // namespace zephron::internet
