// The page's server answers with the page's own files and nothing else: no
// build files, nothing through a link that leaves the folder, and a bad port
// is one line and exit 2. Run: node --test web/test/serve-test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtemp, mkdir, rm, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serve } from "../serve.mjs";

const serveScript = join(dirname(fileURLToPath(import.meta.url)), "..", "serve.mjs");
let base, server, origin;

before(async () => {
  base = await mkdtemp(join(tmpdir(), "stunt-serve-"));
  const site = join(base, "web");
  await mkdir(site);
  await writeFile(join(base, "secret.txt"), "not for the page\n");
  await writeFile(join(site, "stunt-drive.html"), "<!doctype html>page");
  await writeFile(join(site, "real.wasm"), "wasm");
  await symlink(join(site, "real.wasm"), join(site, "stunt-drive.wasm"));  // a link that stays inside
  await symlink(join(base, "secret.txt"), join(site, "stunt-drive.js"));   // one that leaves
  await symlink(join(base, "secret.txt"), join(site, "inside-link.txt"));
  for (const f of ["CMakeCache.txt", "build.ninja", "compile_commands.json", ".ninja_log"]) {
    await writeFile(join(site, f), "/home/someone/src -O2\n");
  }
  ({ server } = await serve(site, 0));
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  server?.close();
  await rm(base, { recursive: true, force: true });
});

test("the page's own files are served", async () => {
  for (const [path, type, body] of [["/", "text/html", "<!doctype html>page"],
                                    ["/stunt-drive.html", "text/html", "<!doctype html>page"],
                                    ["/stunt-drive.wasm", "application/wasm", "wasm"]]) {
    const r = await fetch(origin + path);
    assert.equal(r.status, 200, path);
    assert.match(r.headers.get("content-type"), new RegExp(type), path);
    assert.equal(await r.text(), body, path);
  }
});

test("nothing else is: build files, links out of the folder, paths that climb", async () => {
  const refused = ["/CMakeCache.txt", "/build.ninja", "/compile_commands.json", "/.ninja_log", "/stunt-drive.js",
                   "/inside-link.txt", "/real.wasm", "/stunt-drive.data", "/../secret.txt", "/%2e%2e/secret.txt",
                   "/..%2fsecret.txt", "/stunt-drive.html/", "//etc/passwd"];
  for (const path of refused) {
    const r = await fetch(origin + path);
    assert.equal(r.status, 404, path);
    assert.doesNotMatch(await r.text(), /not for the page|someone/, path);
  }
  assert.equal((await fetch(origin + "/", { method: "POST" })).status, 405);
});

test("a bad port is one line and exit 2", () => {
  for (const port of ["abc", "-1", "65536", "80.5", "1e3", ""]) {
    const r = spawnSync(process.execPath, [serveScript, base, port], { encoding: "utf8", timeout: 10000 });
    assert.equal(r.status, 2, `port "${port}": ${r.stdout}${r.stderr}`);
    assert.equal(r.stderr.trim().split("\n").length, 1, r.stderr);
    assert.match(r.stderr, /port/, r.stderr);
    assert.doesNotMatch(r.stderr, /at .*\.mjs:\d+/, "no stack trace");
  }
});
