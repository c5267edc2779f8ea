// Playing a command string on a stage without a window.
#include "game/core/Replay.h"

#include <cstdio>
#include <utility>

#include "game/core/Driver.h"
#include "game/core/Undo.h"

namespace {
// The command the playback takes in this frame, or 0 when it waits or the figure still moves.
char NextCommand(THeadlessSession& session) {
  const TSystem& system = session.System();
  if (!system.ReplayOn || system.CommandWait > 0 || (session.Figure() && session.Figure()->Moving)) return 0;
  auto pos = static_cast<std::size_t>(system.CommandPos);
  return pos < system.Commands.size() ? system.Commands[pos] : '$';
}

// One frame of a command string with undo ("u") and redo ("r"): each takes its frame, and every
// other command that changes the board can be taken back.
void UndoableFrame(THeadlessSession& session) {
  TGame& game = session.Game();
  char command = NextCommand(session);
  if (command == 'u' || command == 'r') {
    FinishMoves(game);
    if (!game.Map.Cleared) (command == 'u' ? UndoMove : RedoMove)(game);
    game.System.CommandPos += 1;
    return;
  }
  if (command == 0 || command == '$') {
    TickObjects(game);
    return;
  }
  // Blocks may slide meanwhile: only the counts tell whether the command itself moved something.
  TUndoState before = CaptureUndoState(game);
  TickObjects(game);
  const TStageCounters& now = game.System.Counters;
  if (now.Steps != before.Steps || now.Pushes != before.Pushes) RecordUndo(game, std::move(before));
}
}  // namespace

TReplayResult ReplayStage(THeadlessSession& session, int stage, const std::string& commands, int maxFrames) {
  TMap& map = session.Map();
  TSystem& system = session.System();
  map.NextStage = stage;
  map.LoadStage();
  system.Commands = commands;
  if (system.Commands.empty() || system.Commands.back() != '$') system.Commands += '$';
  system.ReplayOn = 1;
  system.CommandPos = 0;
  system.CommandWait = 0;

  const bool undoable = commands.find_first_of("ur") != std::string::npos;
  TReplayResult result;
  while (result.Frames < maxFrames) {
    if (undoable)
      UndoableFrame(session);
    else
      TickObjects(session.Game());
    ++result.Frames;
    if (map.Cleared) {
      result.Cleared = true;
      break;
    }
    if (!system.ReplayOn && !session.AnyMoving()) break;
  }
  return result;
}

namespace {
std::string LayerText(const TLayerBytes& layer) {
  std::string text;
  for (std::uint8_t value : layer) text += value > 9 ? '?' : static_cast<char>('0' + value);
  return text;
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    text += pair;
  }
  return text;
}
}  // namespace

std::string DescribeBoard(THeadlessSession& session, const TReplayResult& result) {
  std::string json = "{\"cleared\":";
  json += result.Cleared ? "true" : "false";
  json += ",\"frames\":" + std::to_string(result.Frames);
  if (TPerson* figure = session.Figure()) {
    json += ",\"figure\":{\"col\":" + std::to_string(figure->Col) + ",\"row\":" + std::to_string(figure->Row) +
            ",\"facing\":" + std::to_string(figure->Facing) + "}";
  } else {
    json += ",\"figure\":null";
  }
  json += ",\"objects\":[";
  bool first = true;
  for (int n = 2; n <= MaxObjects; ++n) {
    TCharacter* block = session.Object(n);
    if (!block) continue;
    if (!first) json += ',';
    first = false;
    json += "{\"number\":" + std::to_string(n) + ",\"col\":" + std::to_string(block->Col) +
            ",\"row\":" + std::to_string(block->Row) + "}";
  }
  json += "],\"floor\":\"" + LayerText(session.Map().Board.Floor) + "\"";
  json += ",\"height\":\"" + LayerText(session.Map().Board.Height) + "\"";
  json += ",\"maker\":\"" + Hex(session.Map().MakerName) + "\"}";
  return json;
}
