// stunt-soak: the kill test. Runs the headless game through ordinary play,
// the level reward's count-up, the double-coins reward and showroom purchases,
// kills it with SIGKILL at random moments, and checks the save it leaves:
// the file passes SQLite's integrity check, every write the game had reported
// before the kill is there, the balance is exactly what was earned and spent
// (a reward counted once, never twice or in part; no coins taken without the
// item), and the next start plays from the file without moving it aside.
//
//   stunt-soak --game build/dev/stunt-drive --scripts tests/scripts --kills 300 [--jobs 4] [--seed N]
//
// Half the kills fall anywhere in a run; the other half a few milliseconds
// after a moment that matters (a reward stored, a purchase made), as the
// game reports it, so that the short windows around those writes are hit.
// It prints how many kills fell in each phase of each scenario and exits 1
// when any save was wrong, keeping that save's folder for a look.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <sqlite3.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

/// What a killed run left: the save's int values by key.
using Values = std::map<std::string, long long>;

struct Phase {
  std::string name;
  std::string startsWith;  ///< the log text that opens this phase; empty: the run's start
};

struct Scenario {
  std::string name;
  Values seed;                    ///< the save it starts from; empty: a fresh install
  std::vector<std::string> args;  ///< the game's arguments, before --data-dir
  /// Log texts a focused kill follows, a few milliseconds later.
  std::vector<std::string> moments;
  /// In the order they come in a run; a kill is counted in the last one seen.
  std::vector<Phase> phases;
  /// What must hold of the save, given what the run had printed; the
  /// problems found.
  std::function<std::vector<std::string>(const Values&, const std::string& output)> check;
  /// What a run left to end on its own must hold, so that a scenario whose
  /// run no longer reaches its rewards fails instead of passing for nothing.
  std::function<std::vector<std::string>(const Values&)> premise;
};

/// Longest wait after a moment before a focused kill, in microseconds.
constexpr long long kMomentWindowMicros = 3000;

long long valueOr(const Values& v, const std::string& key, long long fallback) {
  const auto it = v.find(key);
  return it == v.end() ? fallback : it->second;
}
bool said(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// ---- The save file, read as another program would --------------------------

/// Creates the save the scenario starts from, in the game's own format.
bool writeSeed(const fs::path& file, const Values& seed, std::string& error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& [key, value] : seed) {
    if (!ok) break;
    sqlite3_stmt* s = nullptr;
    ok = sqlite3_prepare_v2(db, "INSERT INTO store (key, type, value) VALUES (?1, 1, ?2)", -1, &s, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_bind_int64(s, 2, value) == SQLITE_OK &&
         sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
  }
  if (!ok) error = db ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_close(db);
  return ok;
}

/// Reads the save as the game's next start finds it: through the log a kill
/// left, or with a half-made first transaction rolled back (SQLite does
/// both on opening, which needs a connection that may write), after SQLite's
/// full integrity check. Nothing is folded into the file on closing. No file
/// is a fresh install's save: empty.
std::optional<Values> readSave(const fs::path& file, std::vector<std::string>& problems) {
  if (!fs::exists(file)) return Values{};
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (opened != SQLITE_OK) {
    problems.push_back(fmt::format("cannot open the save: {}", db ? sqlite3_errmsg(db) : "?"));
    sqlite3_close(db);
    return std::nullopt;
  }
  std::string integrity;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      integrity += (integrity.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
  }
  sqlite3_finalize(s);
  if (integrity != "ok") problems.push_back("integrity check: " + (integrity.empty() ? sqlite3_errmsg(db) : integrity));

  Values values;
  bool hasTable = false;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM store WHERE type = 1", -1, &s, nullptr) == SQLITE_OK) {
    hasTable = true;
    while (sqlite3_step(s) == SQLITE_ROW) {
      values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  // A fresh install killed before its first write may have a file without the table yet.
  if (!hasTable) return Values{};
  return values;
}

// ---- One run of the game ---------------------------------------------------

struct Run {
  std::string output;
  bool killed = false;  ///< false: it ended on its own first
  int exitStatus = 0;
};

/// When a run is to be killed: after `afterStart`, or `afterMoment` once the
/// output shows `moment`. Nothing: let it end.
struct KillPlan {
  std::optional<std::chrono::microseconds> afterStart;
  std::string moment;
  std::chrono::microseconds afterMoment{0};
};

Run runGame(const std::string& game, const std::vector<std::string>& args, const KillPlan& plan) {
  Run run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.output = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    execv(game.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  const auto start = Clock::now();
  std::optional<Clock::time_point> killAt;
  if (plan.afterStart) killAt = start + *plan.afterStart;
  std::size_t searchedTo = 0;
  char buffer[65536];
  for (;;) {
    if (!killAt && !plan.moment.empty()) {
      const std::size_t found = run.output.find(plan.moment, searchedTo > plan.moment.size() ? searchedTo - plan.moment.size() : 0);
      searchedTo = run.output.size();
      if (found != std::string::npos) killAt = Clock::now() + plan.afterMoment;
    }
    int timeoutMs = 200;
    if (killAt) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(*killAt - Clock::now());
      if (left.count() <= 0) {
        kill(pid, SIGKILL);
        run.killed = true;
        break;
      }
      if (left.count() < 1000) {
        // Too short for poll: wait it out, then kill.
        std::this_thread::sleep_for(left);
        continue;
      }
      timeoutMs = static_cast<int>(left.count() / 1000);
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) > 0) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;  // the game closed its output: it ended
      run.output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // What it wrote before it died is still in the pipe.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitStatus = status;
  if (run.killed && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) run.killed = false;  // it had ended already
  return run;
}

// ---- The scenarios ---------------------------------------------------------

std::vector<Scenario> scenarios(const fs::path& scripts) {
  std::vector<Scenario> list;

  // A level completed by the bot, then the double-coins reward: the level's
  // 2000 coins are owed from the moment it is complete, the second 2000 from
  // the moment the video was shown.
  Scenario reward;
  reward.name = "level reward and double coins";
  reward.seed = {{"newDownload", 1}, {"ConsentAccepted", 1}, {"totalCoins_Earned", 500}};
  // The script quits the run; --seconds only lifts the headless default above it.
  reward.args = {"--headless", "--mode", "0", "--level", "1", "--vehicle", "0", "--autopilot", "--seconds", "120",
                 "--script", (scripts / "soak_double_coins.txt").string()};
  reward.moments = {"level complete (level 1", "Level reward stored", "Analytics: WatchVideo_2x_Clicked",
                    "Double-coins reward stored"};
  reward.phases = {{"driving", ""},
                   {"level complete, reward counting up", "level complete (level 1"},
                   {"results", "Coin count-up ended at 2500"},
                   {"double coins counting up", "Double-coins reward stored"},
                   {"after the rewards", "Coin count-up ended at 4500"}};
  reward.check = [](const Values& v, const std::string& output) {
    std::vector<std::string> problems;
    const bool complete = valueOr(v, "LEVEL_STATUS_0_1", 0) == 1;
    const long long balance = valueOr(v, "totalCoins_Earned", -1);
    if (!complete && balance != 500) problems.push_back(fmt::format("level not complete, yet the balance is {} (500 before)", balance));
    if (complete && balance != 2500 && balance != 4500) {
      problems.push_back(fmt::format("level complete with a balance of {}: not 500 + 2000 nor + 4000", balance));
    }
    if (said(output, "Level reward stored") && !complete) problems.push_back("the reported level reward is not in the save");
    if (said(output, "Double-coins reward stored") && balance != 4500) {
      problems.push_back(fmt::format("the reported double-coins reward is not in the save (balance {})", balance));
    }
    return problems;
  };
  reward.premise = [](const Values& v) {
    std::vector<std::string> problems;
    if (valueOr(v, "totalCoins_Earned", -1) != 4500) problems.push_back("an unkilled run does not end at 4500 coins");
    return problems;
  };
  list.push_back(reward);

  // Vehicle 1, two colours and a decal bought in the showroom: each one is
  // paid for and owned, or neither.
  Scenario purchases;
  purchases.name = "showroom purchases";
  purchases.seed = {{"newDownload", 1}, {"ConsentAccepted", 1}, {"totalCoins_Earned", 5000}};
  purchases.args = {"--headless", "--script", (scripts / "soak_purchases.txt").string()};
  purchases.moments = {"Bought Car1", "Bought COLOR_STATUS_1_1", "Bought COLOR_STATUS_1_2", "Bought DECLE_STATUS_1_1"};
  purchases.phases = {{"menu", ""},
                      {"vehicle bought", "Bought Car1"},
                      {"first colour bought", "Bought COLOR_STATUS_1_1"},
                      {"second colour bought", "Bought COLOR_STATUS_1_2"},
                      {"decal bought", "Bought DECLE_STATUS_1_1"}};
  purchases.check = [](const Values& v, const std::string& output) {
    static const std::pair<const char*, long long> kItems[] = {
        {"Car1", 2500}, {"COLOR_STATUS_1_1", 500}, {"COLOR_STATUS_1_2", 750}, {"DECLE_STATUS_1_1", 800}};
    std::vector<std::string> problems;
    long long owed = 5000;
    for (const auto& [key, price] : kItems) {
      const bool owned = valueOr(v, key, 0) == 1;
      if (owned) owed -= price;
      if (said(output, std::string("Bought ") + key + " ") && !owned) problems.push_back(fmt::format("the reported purchase of {} is not in the save", key));
    }
    const long long balance = valueOr(v, "totalCoins_Earned", -1);
    if (balance != owed) problems.push_back(fmt::format("balance {} but what is owned leaves {}", balance, owed));
    return problems;
  };
  purchases.premise = [](const Values& v) {
    std::vector<std::string> problems;
    if (valueOr(v, "totalCoins_Earned", -1) != 450) problems.push_back("an unkilled run does not make all four purchases");
    return problems;
  };
  list.push_back(purchases);

  // A first start, clicked through the menu into level 1 and driven: the
  // welcome gift and the mark that it was given land together.
  Scenario ordinary;
  ordinary.name = "first start, menu and driving";
  ordinary.args = {"--headless", "--script", (scripts / "menu_to_level.txt").string(), "--seconds", "25"};
  ordinary.moments = {"Analytics: First_Open", "Scene loaded: 2"};
  ordinary.phases = {{"splash and menu", ""}, {"welcome gift given", "Analytics: First_Open"}, {"level", "Scene loaded: 2"}};
  ordinary.check = [](const Values& v, const std::string& output) {
    std::vector<std::string> problems;
    const long long gift = valueOr(v, "newDownload", 0);
    const long long balance = valueOr(v, "totalCoins_Earned", 0);
    if (balance != (gift == 1 ? 500 : 0)) problems.push_back(fmt::format("welcome gift marked {} with a balance of {}", gift, balance));
    if (said(output, "Analytics: First_Open") && gift != 1) problems.push_back("the reported welcome gift is not in the save");
    if (valueOr(v, "Selected_level", 1) != 1) problems.push_back("Selected_level is not the level chosen");
    if (valueOr(v, "selectedCar", 0) != 0) problems.push_back("selectedCar is not the vehicle chosen");
    return problems;
  };
  ordinary.premise = [](const Values& v) {
    std::vector<std::string> problems;
    if (valueOr(v, "newDownload", 0) != 1 || valueOr(v, "totalCoins_Earned", 0) != 500) {
      problems.push_back("an unkilled run does not give the welcome gift");
    }
    return problems;
  };
  list.push_back(ordinary);
  return list;
}

std::string phaseOf(const Scenario& s, const std::string& output) {
  std::string phase = s.phases.front().name;
  for (const Phase& p : s.phases) {
    if (!p.startsWith.empty() && said(output, p.startsWith)) phase = p.name;
  }
  return phase;
}

struct Options {
  std::string game = "build/dev/stunt-drive";
  fs::path scripts = "tests/scripts";
  fs::path work;
  int kills = 300;
  int jobs = 4;
  unsigned seed = 0;
  bool seeded = false;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    try {
      if (a == "--game" && (v = value())) o.game = *v;
      else if (a == "--scripts" && (v = value())) o.scripts = *v;
      else if (a == "--work" && (v = value())) o.work = *v;
      else if (a == "--kills" && (v = value())) o.kills = std::stoi(*v);
      else if (a == "--jobs" && (v = value())) o.jobs = std::stoi(*v);
      else if (a == "--seed" && (v = value())) o.seed = static_cast<unsigned>(std::stoul(*v)), o.seeded = true;
      else return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  return o.kills > 0 && o.jobs > 0;
}

/// A fresh folder for one run, with the scenario's save.
fs::path prepare(const fs::path& dir, const Scenario& s) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  if (!s.seed.empty() && !writeSeed(dir / "stunt-drive.db", s.seed, error)) {
    throw std::runtime_error("cannot write the starting save in " + dir.string() + ": " + error);
  }
  return dir;
}

/// The next start after a kill: a short headless run must find the save
/// usable where it is and leave its values as the kill left them.
std::vector<std::string> checkNextStart(const Options& o, const fs::path& dir, const Values& before) {
  std::vector<std::string> problems;
  const Run next = runGame(o.game, {"--headless", "--frames", "1", "--data-dir", dir.string()}, {});
  if (!WIFEXITED(next.exitStatus) || WEXITSTATUS(next.exitStatus) != 0) {
    problems.push_back("the next start failed:\n" + next.output);
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      problems.push_back("the next start moved the save aside: " + entry.path().filename().string());
    }
  }
  std::vector<std::string> ignored;
  const std::optional<Values> after = readSave(dir / "stunt-drive.db", ignored);
  if (after && before.count("totalCoins_Earned") && valueOr(*after, "totalCoins_Earned", -1) != valueOr(before, "totalCoins_Earned", -1)) {
    problems.push_back(fmt::format("the next start holds a balance of {}, the save {}", valueOr(*after, "totalCoins_Earned", -1),
                                   valueOr(before, "totalCoins_Earned", -1)));
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << "usage: stunt-soak [--game PATH] [--scripts DIR] [--work DIR] [--kills N] [--jobs J] [--seed S]\n";
    return 2;
  }
  if (!fs::exists(o.game)) {
    std::cerr << "stunt-soak: no game at " << o.game << "\n";
    return 2;
  }
  if (!o.seeded) o.seed = std::random_device{}();
  if (o.work.empty()) o.work = fs::temp_directory_path() / fmt::format("stunt-soak-{}", getpid());
  const std::vector<Scenario> list = scenarios(o.scripts);

  // Each scenario once without a kill: how long a run lasts, and that it
  // still reaches what the kills are aimed at.
  std::vector<std::chrono::microseconds> lengths;
  for (const Scenario& s : list) {
    const fs::path dir = prepare(o.work / "baseline", s);
    std::vector<std::string> args = s.args;
    args.insert(args.end(), {"--data-dir", dir.string()});
    const auto start = Clock::now();
    const Run run = runGame(o.game, args, {});
    lengths.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    std::vector<std::string> problems;
    const std::optional<Values> values = readSave(dir / "stunt-drive.db", problems);
    if (values) {
      for (const std::string& p : s.check(*values, run.output)) problems.push_back(p);
      for (const std::string& p : s.premise(*values)) problems.push_back(p);
    }
    for (const std::string& moment : s.moments) {
      if (!said(run.output, moment)) problems.push_back("an unkilled run never reports \"" + moment + "\"");
    }
    if (!problems.empty()) {
      std::cerr << "stunt-soak: scenario \"" << s.name << "\" does not hold without a kill:\n";
      for (const std::string& p : problems) std::cerr << "  " << p << "\n";
      std::cerr << run.output << "\n";
      return 1;
    }
    std::cout << fmt::format("{:<32} a run lasts {:.2f} s", s.name, static_cast<double>(lengths.back().count()) / 1e6)
              << std::endl;
  }

  std::mutex mutex;
  std::map<std::string, std::map<std::string, int>> counts;  // scenario -> phase -> kills
  std::map<std::string, int> endedFirst;
  std::vector<std::string> failures;
  std::atomic<int> next{0};
  const auto worker = [&](int job) {
    for (int trial; (trial = next++) < o.kills;) {
      std::mt19937 random(o.seed + static_cast<unsigned>(trial));
      const std::size_t which = static_cast<std::size_t>(trial) % list.size();
      const Scenario& s = list[which];
      KillPlan plan;
      if (random() % 2 == 0) {
        plan.afterStart = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, lengths[which].count())(random));
      } else {
        plan.moment = s.moments[random() % s.moments.size()];
        // The game runs some 70 times faster than real time headless: 3 ms
        // is about a fifth of a second of play, the span of a count-up.
        plan.afterMoment = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, kMomentWindowMicros)(random));
      }
      const fs::path dir = prepare(o.work / fmt::format("job{}", job), s);
      std::vector<std::string> args = s.args;
      args.insert(args.end(), {"--data-dir", dir.string()});
      const Run run = runGame(o.game, args, plan);
      std::vector<std::string> problems;
      const std::optional<Values> values = readSave(dir / "stunt-drive.db", problems);
      if (values) {
        for (const std::string& p : s.check(*values, run.output)) problems.push_back(p);
        if (problems.empty()) {
          for (const std::string& p : checkNextStart(o, dir, *values)) problems.push_back(p);
        }
      }
      const std::string phase = phaseOf(s, run.output);
      std::lock_guard lock(mutex);
      if (run.killed) {
        ++counts[s.name][phase];
      } else {
        ++endedFirst[s.name];
      }
      if (!problems.empty()) {
        const fs::path kept = o.work / fmt::format("failed-{}", trial);
        fs::remove_all(kept);
        fs::rename(dir, kept);
        std::string text = fmt::format("kill {} ({}, {}, {}): save kept in {}", trial, s.name, phase,
                                       plan.afterStart ? fmt::format("{} us after the start", plan.afterStart->count())
                                                       : fmt::format("{} us after \"{}\"", plan.afterMoment.count(), plan.moment),
                                       kept.string());
        for (const std::string& p : problems) text += "\n  " + p;
        failures.push_back(text);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < o.jobs; ++j) threads.emplace_back(worker, j);
  for (std::thread& t : threads) t.join();

  int killed = 0;
  for (const Scenario& s : list) {
    std::cout << s.name << ":\n";
    for (const Phase& p : s.phases) {
      const int n = counts[s.name][p.name];
      killed += n;
      std::cout << fmt::format("  {:>6} kills  {}\n", n, p.name);
    }
    if (endedFirst[s.name] > 0) std::cout << fmt::format("  {:>6} runs ended before their kill (checked all the same)\n", endedFirst[s.name]);
  }
  for (const std::string& f : failures) std::cout << "FAILED " << f << "\n";
  std::cout << fmt::format("Kill test: {} runs, {} killed, {} saves wrong (seed {})\n", o.kills, killed, failures.size(), o.seed);
  if (failures.empty()) fs::remove_all(o.work);
  return failures.empty() ? 0 : 1;
}
