// Playing a command string on a stage without a window.
#include "game/core/Replay.h"

#include <cstdio>

#include "game/core/Driver.h"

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

  TReplayResult result;
  while (result.Frames < maxFrames) {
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
