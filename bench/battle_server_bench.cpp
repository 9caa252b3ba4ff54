// Holds many matches at a human pace against a real server, then replays the same traffic to a bare echo
// server.

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <future>
#include <span>
#include <thread>

#include "base/files.h"
#include "base/strings.h"
#include "benchmark.h"
#include "core/rules/friend_ticket.h"
#include "server/online/online_settings.h"
#include "support/api_client.h"
#include "support/battle_client.h"
#include "support/headless_player.h"
#include "support/test_server.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::NetworkService;
using tarvocore::Packet;

constexpr int MATCHES = 9000;
constexpr int SECONDS = 30;
constexpr int SHORT_MATCHES = 20;
constexpr int SHORT_SECONDS = 8;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int SET_UP_THREADS = 8;
constexpr int CLIENT_THREADS = 2;

int Matches() {
  return IsShortRun() ? SHORT_MATCHES : MATCHES;
}

int Players() {
  return 2 * Matches();
}

double SecondsOf(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double CpuSecondsOf(int process) {
  clockid_t clock{};
  clock_getcpuclockid(process, &clock);
  return SecondsOf(clock);
}

double ResidentKilobytesOf(int process) {
  const auto pages = Split(ReadFile(fmt::format("/proc/{}/statm", process)).value(), ' ');
  return ParseInt(pages.at(1)).value() * (getpagesize() / 1024.0);
}

/// Calls `frame` at the game's rate, for the length of the run and a second more for the last answers, and
/// returns how long the frames took.
double RunFrames(const std::function<void(int frame)>& frame) {
  const int frames = (IsShortRun() ? SHORT_SECONDS : SECONDS) * FRAMES_PER_SECOND;
  const auto start = std::chrono::steady_clock::now();
  for (int number = 0; number < frames; ++number) {
    std::this_thread::sleep_until(start + FromSeconds(static_cast<double>(number) / FRAMES_PER_SECOND));
    frame(number);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return seconds;
}

struct SentMessage {
  int frame;
  /// How long after its frame began the message left: the replay keeps the spread of sends over the frame,
  /// so that the echo server wakes as often for as few messages as the battle server did.
  std::chrono::steady_clock::duration sentAfter;
  int player;
  std::vector<std::uint8_t> bytes;
};

struct Seat {
  std::shared_ptr<BattleClient> link;
  std::optional<HeadlessPlayer> player;
  /// When the turn that is waiting for its next pair ended; 0 when none is.
  std::atomic<double> turnEnded = 0;
  std::atomic<int> received = 0;
  std::mutex mutex;
  std::vector<double> waitsMs;

  void Observe(MessageCode code) {
    ++received;
    if (code != MessageCode::P1EndTurnResponse) return;
    const std::lock_guard lock(mutex);
    waitsMs.push_back((WallSeconds() - turnEnded.exchange(0)) * 1000);
  }
};

class BattleLoad {
 public:
  BattleLoad() {
    std::vector<std::future<void>> threads;
    for (int thread = 0; thread < SET_UP_THREADS; ++thread) {
      threads.push_back(std::async(std::launch::async, [this, thread] {
        for (int match = thread; match < Matches(); match += SET_UP_THREADS) {
          OpenMatch(match);
        }
      }));
    }
    std::ranges::for_each(threads, &std::future<void>::get);
  }

  void Play() {
    const double cpuBefore = CpuSecondsOf(server.Process().Id());
    Seconds = RunFrames([this](int frame) { PlayFrame(frame); });
    const double cpu = CpuSecondsOf(server.Process().Id()) - cpuBefore;
    KilobytesPerMatch = ResidentKilobytesOf(server.Process().Id()) / Matches();

    std::size_t messages = Traffic.size();
    for (Seat& seat : seats) {
      const std::lock_guard lock(seat.mutex);
      messages += seat.received;
      WaitsMs.insert(WaitsMs.end(), seat.waitsMs.begin(), seat.waitsMs.end());
      Lost += seat.link->HasEnded() || seat.waitsMs.empty() || (seat.turnEnded != 0 && !seat.player->Outcome);
    }
    for (int match = 0; match < Matches(); ++match) {
      Held += std::ranges::all_of(std::span(seats).subspan(2 * match, 2), [](const Seat& seat) {
        return !seat.link->HasEnded() && (seat.player->IsGameRunning() || seat.player->Outcome);
      });
    }
    CpuPerMessage = cpu / static_cast<double>(messages);
  }

  std::vector<SentMessage> Traffic;
  std::vector<double> WaitsMs;
  int Lost = 0;
  /// The matches still connected at the last frame, in play or played to their end.
  int Held = 0;
  /// How long the frames took: more than the run's length when the players fell behind the game's pace.
  double Seconds = 0;
  double CpuPerMessage = 0;
  /// All of the server's memory, not only what the matches added.
  double KilobytesPerMatch = 0;

 private:
  void OpenMatch(int match) {
    std::array accounts = {ApiClient(server.Port()), ApiClient(server.Port())};
    for (const int side : {0, 1}) {
      accounts[side].LogIn(fmt::format("device-{}-{}", match, side));
    }
    // A friend's room is only for friends.
    accounts[0].Run("requestFriend", Json::Object({{"FriendPlayFabId", accounts[1].Id}}));
    accounts[1].Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", accounts[0].Id}}));
    for (const int side : {0, 1}) {
      Seat& seat = seats[2 * match + side];
      const auto offer = Matchmake(accounts[side], "friendly");
      seat.link = BattleClient::Connect(network, offer.ServerPort, std::bind_front(&Seat::Observe, &seat));
      seat.link->Authorize(offer.Ticket);
      seat.link->Say(MessageCode::BattleInfoRequest,
                     tarvocore::GetFriendMatchRoomTicket(accounts[0].Id, accounts[1].Id));
    }
    for (const int index : {2 * match, 2 * match + 1}) {
      seats[index].link->Await(MessageCode::BattleInfoResponse);
      seats[index].received = 0;
      seats[index].player.emplace(0, RealBattleData(), HeadlessPlayer::Options(), index,
                                  std::bind_front(&BattleLoad::Send, this, index));
    }
  }

  void Send(int index, Packet& message) {
    Seat& seat = seats[index];
    if (message.MessageCode == MessageCode::RoundFinalizeRequest) seat.turnEnded = WallSeconds();
    seat.link->Send(message);
    Traffic.push_back({currentFrame,
                       std::chrono::steady_clock::now() - frameStart,
                       index,
                       {message.Bytes().begin(), message.Bytes().end()}});
  }

  void PlayFrame(int frame) {
    // Matches start over the length of a turn or so, as they would not all end their turns together.
    constexpr int STARTING_FRAMES = 2 * FRAMES_PER_SECOND;
    currentFrame = frame;
    frameStart = std::chrono::steady_clock::now();
    for (int index = 0; index < Players(); ++index) {
      Seat& seat = seats[index];
      if (frame == index / 2 % STARTING_FRAMES) seat.player->RequestStart(/*singlePlayer=*/false);
      if (const auto message = seat.link->Poll()) seat.player->Receive(*message);
      seat.player->AdvanceFrame(1.0f / FRAMES_PER_SECOND);
    }
  }

  // Every player comes from one address, and all sign up at once: the server would otherwise take them for a
  // crowd.
  TestServer server{{.Private = false,
                     .Arguments = {"--accounts-per-address-hour", "1000000", "--new-accounts-per-minute", "0",
                                   "--logins-per-address-minute", "0", "--online-connections-per-address",
                                   "0", "--capacity", std::to_string(Players() + 1024)}}};
  std::vector<Seat> seats{static_cast<std::size_t>(Players())};
  int currentFrame = 0;
  std::chrono::steady_clock::time_point frameStart;
  NetworkService network{CLIENT_THREADS};
};

/// The least that a server can do: event loops that write back whatever they read. They run in processes of
/// their own, as the battle server does, so that each side of the traffic has the whole limit of open files.
/// There are as many loops as the battle server has network threads, each with its share of the connections,
/// so that a loop wakes as often for as few messages as a thread of the battle server does.
class EchoServer {
 public:
  EchoServer() {
    const int loops = OnlineSettings().Threads;
    for (int loop = 0; loop < loops; ++loop) {
      // Each loop listens on the same port, and the system spreads the connections over them.
      const int listener = socket(AF_INET, SOCK_STREAM, 0);
      const int on = 1;
      sockaddr_in address{
          .sin_family = AF_INET, .sin_port = htons(Port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
      socklen_t size = sizeof address;
      auto* generic = reinterpret_cast<sockaddr*>(&address);
      if (setsockopt(listener, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) || bind(listener, generic, size) ||
          listen(listener, SOMAXCONN) || getsockname(listener, generic, &size)) {
        throw std::system_error(errno, std::generic_category(), "the echo server cannot listen");
      }
      Port = ntohs(address.sin_port);
      const pid_t process = fork();
      if (process < 0)
        throw std::system_error(errno, std::generic_category(), "the echo server cannot start");
      if (process == 0) Serve(listener);
      processes.push_back(process);
      close(listener);
    }
  }

  ~EchoServer() {
    for (const pid_t process : processes) {
      kill(process, SIGTERM);
      waitpid(process, nullptr, 0);
    }
  }

  double CpuSeconds() const {
    double seconds = 0;
    for (const pid_t process : processes) {
      seconds += CpuSecondsOf(process);
    }
    return seconds;
  }

  int Port = 0;

 private:
  /// Runs until the process is ended. Only system calls, since the process was forked from one with threads.
  [[noreturn]] static void Serve(int listener) {
    const int poller = epoll_create1(0);
    const auto watch = [poller](int descriptor) {
      const int on = 1;
      setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      epoll_event event{.events = EPOLLIN, .data = {.fd = descriptor}};
      epoll_ctl(poller, EPOLL_CTL_ADD, descriptor, &event);
    };
    watch(listener);
    std::array<epoll_event, 128> events;
    std::array<char, 8192> bytes;
    while (true) {
      const int count = epoll_wait(poller, events.data(), events.size(), -1);
      for (const epoll_event& event : std::span(events).first(std::max(count, 0))) {
        if (event.data.fd == listener) {
          watch(accept(listener, nullptr, nullptr));
        } else if (const auto size = read(event.data.fd, bytes.data(), bytes.size()); size > 0) {
          send(event.data.fd, bytes.data(), size, MSG_NOSIGNAL);
        } else {
          epoll_ctl(poller, EPOLL_CTL_DEL, event.data.fd, nullptr);
          close(event.data.fd);
        }
      }
    }
  }

  std::vector<pid_t> processes;
};

double EchoCpuPerMessage(const std::vector<SentMessage>& traffic) {
  EchoServer echo;
  NetworkService network(CLIENT_THREADS);
  std::vector<std::shared_ptr<BattleClient>> links(Players());
  std::ranges::generate(links, [&] { return BattleClient::Connect(network, echo.Port); });

  const double cpuBefore = echo.CpuSeconds();
  auto next = traffic.begin();
  RunFrames([&](int frame) {
    const auto frameStart = std::chrono::steady_clock::now();
    for (; next != traffic.end() && next->frame == frame; ++next) {
      std::this_thread::sleep_until(frameStart + next->sentAfter);
      links[next->player]->Poll();
      links[next->player]->Send(Packet(next->bytes));
    }
  });
  return (echo.CpuSeconds() - cpuBefore) / static_cast<double>(2 * traffic.size());
}

Json Run() {
  // Each process holds one end of every player's connection, and a few files more.
  const rlim_t filesNeeded = Players() + 512;
  if (rlimit files; getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < filesNeeded) {
      throw std::runtime_error(
          fmt::format("{} open files are needed and only {} are allowed", filesNeeded, files.rlim_cur));
    }
  }
  auto load = std::make_unique<BattleLoad>();
  load->Play();
  Json figures = Json::Object({{"matches", load->Held},
                               {"seconds", Rounded(load->Seconds)},
                               {"turns", load->WaitsMs.size()},
                               {"lost", load->Lost},
                               {"p99_ms", Rounded(Percentile(load->WaitsMs, 0.99))},
                               {"kb_per_match", Rounded(load->KilobytesPerMatch)},
                               {"us_per_message", Rounded(load->CpuPerMessage * 1e6)}});
  const auto traffic = std::move(load->Traffic);
  const double cpuPerMessage = load->CpuPerMessage;
  load.reset();
  figures.Set("echo_ratio", Rounded(EchoCpuPerMessage(traffic) / cpuPerMessage));
  return figures;
}

const RegisterBenchmark REGISTRATION("battle-server", "9,000 matches at once, on loopback", Run);

}  // namespace
}  // namespace tarvo
