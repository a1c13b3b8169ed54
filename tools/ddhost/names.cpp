/*
 * Turns a name that was not found into a message with suggestions: the host's registered items are
 * filtered by kind and by length, measured against the name by edit distance, sorted nearest first
 * and cut to a few distinct names. The name asked for goes through the escaping, while the
 * suggestions are appended as the host holds them.
 */
#include "tools/ddhost/names.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "refhost/transcript.h"

namespace ddhost {

namespace {

// The edits (a character added, dropped or changed) that make one name of the other.
std::size_t Edits(std::string_view a, std::string_view b) {
  // One row serves for the whole table: after pass i, row[j] is the edits between the first i
  // characters of a and the first j of b. It starts as 0, 1, 2, ... since an empty a needs j
  // additions.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

constexpr std::size_t kNearestShown = 3;

}  // namespace

std::string Named(std::string_view name) {
  std::string shown;
  refhost::AppendEscaped(shown, name);
  return shown;
}

std::string UnknownName(const refhost::Host& host, std::string_view what, std::string_view name,
                        std::optional<host::ItemKind> kind) {
  // A name a slip of the keys away: a third of its length in edits, at least two.
  const std::size_t within = std::max<std::size_t>(2, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const auto& item : host.Items().Items()) {
    const auto* known = refhost::Impl<refhost::HostItem>(static_cast<platform::IUnknown*>(item.Get()));
    if (known == nullptr || (kind && known->Kind() != *kind)) continue;
    std::string candidate = known->ItemName().Str();
    // Sizes are unsigned, so the smaller is taken from the larger. A 12-character name allows 4
    // edits, so a 17-character candidate is skipped unmeasured.
    const std::size_t apart = name.size() > candidate.size() ? name.size() - candidate.size() : candidate.size() - name.size();
    if (apart > within) continue;  // never fewer edits than that
    if (const std::size_t edits = Edits(name, candidate); edits <= within) near.emplace_back(edits, std::move(candidate));
  }
  // Stable, so equally near names stay in the host's order.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string message = "no " + std::string(what) + " is named '" + Named(name) + "'";
  std::vector<std::string> shown;
  for (const auto& [edits, candidate] : near) {
    if (shown.size() == kNearestShown) break;
    // A repeated name takes only one of the places.
    if (std::find(shown.begin(), shown.end(), candidate) == shown.end()) shown.push_back(candidate);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) message.append(i == 0 ? "; nearest: " : ", ").append(shown[i]);
  return message + "; see ddhost items";
}

}  // namespace ddhost
