// wireview-class on 127.0.0.1 for the browser tests: started with its
// options, its port read from the start-up line, stopped with SIGTERM.
import { spawn } from 'node:child_process';
import readline from 'node:readline';

export const PROGRAM = process.env.WIREVIEW_CLASS;

// options: the program's own (--data=…, --site=…); listen: ADDR:PORT.
export async function startServer(options, listen) {
  const proc = spawn(PROGRAM, [...options, '--listen=' + listen], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: proc.stdout });
  for await (const line of lines) {
    const m = /listening on 127\.0\.0\.1:(\d+)/.exec(line);
    if (m) return { proc, port: Number(m[1]) };
  }
  throw new Error('wireview-class did not start');
}

export function stopServer(server) {
  return new Promise((resolve) => {
    if (server.proc.exitCode !== null) return resolve();
    server.proc.on('exit', resolve);
    server.proc.kill('SIGTERM');
  });
}
