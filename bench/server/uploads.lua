-- Each wrk thread sends its own slice of the prepared upload paths in turn, so
-- that every upload in a run is a new name.
local threads = 0

function setup(thread)
  thread:set("slice", threads)
  threads = threads + 1
end

local paths = {}
local next = 1

function init(args)
  local slices = tonumber(args[2])
  local index = 0
  for line in io.lines(args[1]) do
    if index % slices == slice then paths[#paths + 1] = line end
    index = index + 1
  end
end

function request()
  local path = paths[next]
  next = next % #paths + 1
  return wrk.format("GET", path)
end
