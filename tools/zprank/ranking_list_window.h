// The ranking tool's window: the entries of a ranking file, one tab per level, with each
// ball's points in the colour of its class.
#pragma once

#include <QTabWidget>
#include <vector>

#include "ranking_report.h"

namespace zephron::zprank {

class RankingListWindow final : public QTabWidget {
    Q_OBJECT
  public:
    RankingListWindow(const QString& path, const std::vector<EntryReport>& entries,
                      QWidget* parent = nullptr);
};

}  // namespace zephron::zprank
