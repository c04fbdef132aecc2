// Perft rows read from a tab-separated file: a FEN, a depth and the number of
// leaves of the legal-move tree, one row per line after a header line.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing_support {

struct perftRow {
  std::string fen;
  int depth;
  std::uint64_t nodes;
  int position;      // 1 for the first FEN of the file, 2 for the next new one, ...
  std::string name;  // "Position3Depth5", usable as a test name
};

inline void PrintTo(const perftRow& row, std::ostream* os) { *os << row.name << " " << row.fen; }

struct perftFile {
  int opened;
  std::vector<perftRow> rows;
  std::vector<std::string> malformed;  // lines that are no fen<TAB>depth<TAB>nodes row
};

inline perftFile readPerftFile(const std::string& path) {
  perftFile file{};
  std::ifstream in(path);
  file.opened = in.is_open() ? 1 : 0;
  std::vector<std::string> fens;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string fen, depthText, nodesText, extra;
    if (!std::getline(fields, fen, '\t') || !std::getline(fields, depthText, '\t') ||
        !std::getline(fields, nodesText, '\t') || std::getline(fields, extra, '\t')) {
      file.malformed.push_back(line);
      continue;
    }
    std::size_t depthEnd = 0, nodesEnd = 0;
    perftRow row{};
    try {
      row.depth = std::stoi(depthText, &depthEnd);
      row.nodes = std::stoull(nodesText, &nodesEnd);
    } catch (const std::exception&) {
      file.malformed.push_back(line);
      continue;
    }
    if (depthEnd != depthText.size() || nodesEnd != nodesText.size() || row.depth < 1) {
      file.malformed.push_back(line);
      continue;
    }
    row.fen = fen;
    std::size_t index = 0;
    while (index < fens.size() && fens[index] != fen) ++index;
    if (index == fens.size()) fens.push_back(fen);
    row.position = static_cast<int>(index) + 1;
    row.name = "Position" + std::to_string(row.position) + "Depth" + std::to_string(row.depth);
    file.rows.push_back(row);
  }
  return file;
}

}  // namespace engine::testing_support
