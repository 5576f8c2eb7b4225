create generator G_HOTPAH_AUTINC!!
create table HOTPAH (
  AUTINC integer not null,
  ALREND varchar(3) not null,
  HTLNUM integer,
  TELNUM integer,
  BTOKOD varchar(3),
  ATUTAL char(1),
  BELSZA char(1),
  KONVER char(1) not null,
  PAHNEV varchar(60) not null,
  PAHIRA varchar(4) not null,
  PAHVAR varchar(30) not null,
  PAHUTC varchar(30) not null,
  PAHKTR varchar(10) not null,
  PAHHSZ varchar(10),
  PAHEPU varchar(5),
  PAHLEP varchar(5),
  PAHEME varchar(5),
  PAHAJT varchar(5)
)!!
alter table HOTPAH add constraint HOTPAH_AUTINC primary key (AUTINC)!!
create unique index HOTPAH_UNIQUE on HOTPAH (BTOKOD, TELNUM, HTLNUM, ALREND)!!
create trigger HOTPAH_AUTINC for HOTPAH active before insert position 1024
as
begin
  if (new.AUTINC is null) then
    new.AUTINC = gen_id(G_HOTPAH_AUTINC, 1);
end!!
