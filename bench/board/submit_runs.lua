-- wrk's script for the board's load benchmark: every request submits the
-- next run of the corpus, each under the key of one of many players. Each
-- thread keeps one connection and its own share of the corpus (the runs
-- whose place in the list is its number, modulo the threads, listed in a
-- file of their own so that no thread reads the whole list). A thread that
-- has sent its share goes on with the next thread's, from its far end: some
-- threads send twice as fast as others, and one ran out with half the
-- corpus unsent. A run both send is answered 409, as a copy, to the second.
-- A run answered 429 (a player's queue is full) is sent again
-- after a quarter of a second, so that the board is kept busy without
-- skipping runs. That is shorter than the board's Retry-After, so that the
-- queue never runs dry, and long enough that the turned-away requests do
-- not take the cores the verifiers are measured on (sent again at once,
-- they came to two for every run verified).
--   wrk -t T -c T -s submit_runs.lua URL/api/v1/runs -- SHARES KEYS T USED_UP
-- SHARES/N holds the paths of thread N's replays, KEYS the players' keys,
-- one a line; a thread that has sent its share and its neighbour's says so
-- at once in a line of USED_UP, so that the benchmark can tell whether that
-- happened inside its windows.

local threads = {}
local counter = 0

function setup(thread)
  thread:set("number", counter)
  table.insert(threads, thread)
  counter = counter + 1
end

local function lines(path)
  local result = {}
  for line in io.lines(path) do
    result[#result + 1] = line
  end
  return result
end

local bodies = {}
local keys = {}
local nextRun = 1
local retryAfterMs = 0
local sent, accepted, copies, turnedAway, failed = 0, 0, 0, 0, 0
local usedUpPath
local saidUsedUp = false

function init(args)
  local share = wrk.thread:get("number")
  keys = lines(args[2])
  local count = tonumber(args[3])
  usedUpPath = args[4]
  local paths = lines(args[1] .. "/" .. share)
  local neighbours = lines(args[1] .. "/" .. (share + 1) % count)
  for k = #neighbours, 1, -1 do
    paths[#paths + 1] = neighbours[k]
  end
  for k, path in ipairs(paths) do
    -- The run's place in the whole list, were it all this thread's, picks
    -- its player: the thread's players in turn.
    local i = share + 1 + (k - 1) * count
    local file = assert(io.open(path, "rb"))
    bodies[#bodies + 1] = {text = file:read("*a"), key = keys[(i - 1) % #keys + 1]}
    file:close()
  end
end

function delay()
  return retryAfterMs
end

function request()
  local run = bodies[nextRun]
  if run == nil then
    -- Both shares are used up: the run is over for this thread.
    wrk.thread:stop()
    run = bodies[1]
  end
  sent = sent + 1
  return wrk.format("POST", nil, {["Authorization"] = "Bearer " .. run.key,
                                  ["Content-Type"] = "text/plain"}, run.text)
end

function response(status, headers, body)
  retryAfterMs = 0
  if status == 202 or status == 201 then
    accepted = accepted + 1
    nextRun = nextRun + 1
  elseif status == 409 then
    -- A copy within the corpus (the same seed and pads as a run another
    -- player sent first), or a run of the neighbour's share that its own
    -- thread sent first: the board rightly stores each once.
    copies = copies + 1
    nextRun = nextRun + 1
  elseif status == 429 then
    turnedAway = turnedAway + 1
    retryAfterMs = 250
  else
    failed = failed + 1
    nextRun = nextRun + 1
    if failed <= 3 then
      io.stderr:write("submit_runs.lua: " .. status .. " " .. body .. "\n")
    end
  end
  wrk.thread:set("sent", sent)
  wrk.thread:set("accepted", accepted)
  wrk.thread:set("copies", copies)
  wrk.thread:set("turned_away", turnedAway)
  wrk.thread:set("failed", failed)
  wrk.thread:set("used_up", bodies[nextRun] == nil)
  if bodies[nextRun] == nil and not saidUsedUp and usedUpPath then
    saidUsedUp = true
    local file = assert(io.open(usedUpPath, "a"))
    file:write(string.format("thread %d used up its and its neighbour's %d runs\n",
                             wrk.thread:get("number"), #bodies))
    file:close()
  end
end

function done(summary, latency, requests)
  local totals = {sent = 0, accepted = 0, copies = 0, turned_away = 0, failed = 0}
  local usedUp = 0
  for _, thread in ipairs(threads) do
    for name in pairs(totals) do
      totals[name] = totals[name] + (thread:get(name) or 0)
    end
    if thread:get("used_up") then
      usedUp = usedUp + 1
    end
  end
  io.write(string.format("submitted %d accepted %d copies %d turned_away %d failed %d " ..
                         "used_up_threads %d\n", totals.sent, totals.accepted, totals.copies,
                         totals.turned_away, totals.failed, usedUp))
end
